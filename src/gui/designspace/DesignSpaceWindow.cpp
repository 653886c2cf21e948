#include "gui/designspace/DesignSpaceWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/designspace/BestSplitView.h"
#include "gui/designspace/CompareView.h"
#include "gui/designspace/SweepView.h"
#include "gui/platform/Looks.h"

namespace prm::gui {

DesignSpaceWindow::DesignSpaceWindow(QWidget* owner, const ProgramState& program, DesignSpaceTask task,
                                     ChooseFile chooseFile)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("DesignSpaceWindow"));
    setWindowTitle(QStringLiteral("Сравнение вариантов"));
    setModal(true);
    setFont(SansFont(12));
    resize(1100, 720);
    program_.UseFormulas(program.SharedFormulas());

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    compare_ = new CompareView(program_, task, chooseFile, this);
    sweep_ = new SweepView(program_, task, chooseFile, this);
    best_ = new BestSplitView(program_, task, this);
    pages_->addTab(compare_, QStringLiteral("Принципы, устройства, схемотехника"));
    pages_->addTab(sweep_, QStringLiteral("Изменение параметра"));
    pages_->addTab(best_, QStringLiteral("Лучшее разбиение Nmax"));
    connect(best_, &BestSplitView::openRequested, this, [this](const HeadlessTask& chosen) {
        taskToOpen_ = chosen;
        accept();
    });

    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
}

DesignSpaceWindow::~DesignSpaceWindow() = default;

void DesignSpaceWindow::showPage(Page page)
{
    pages_->setCurrentIndex(int(page));
}

}  // namespace prm::gui
