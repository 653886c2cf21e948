#include "gui/stages/frames/PlaceholderStageWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/platform/Looks.h"
#include "gui/widgets/Controls.h"

namespace prm::gui {

PlaceholderStageWindow::PlaceholderStageWindow(int stageCode, WindowHost& host, QWidget* parent)
    : StageWindow(stageCode, host, parent)
{
    setObjectName(QStringLiteral("PlaceholderStageWindow"));
    auto* backButton = new QPushButton(QStringLiteral("<<  Назад"), this);
    auto* nextButton = new QPushButton(QStringLiteral("Далее  >>"), this);
    auto* exitButton = new QPushButton(QStringLiteral("Выход"), this);
    backButton->setObjectName(QStringLiteral("backButton"));
    nextButton->setObjectName(QStringLiteral("nextButton"));
    exitButton->setObjectName(QStringLiteral("exitButton"));
    backButton->setEnabled(TransitionTarget(stageCode, NavBack) != 0);
    nextButton->setEnabled(TransitionTarget(stageCode, NavNext) != 0);
    setNavigationButtons(backButton, nextButton);

    auto* note = new QLabel(QStringLiteral("Окно этого этапа ещё не готово: кнопки ведут к соседним этапам."), this);
    note->setFont(SansFont(13));
    SetTextColour(note, ColorNavy);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(backButton);
    buttons->addWidget(nextButton);
    buttons->addSpacing(24);
    buttons->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(backButton, &QPushButton::clicked, this, [this] { goBack(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { goNext(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { requestStop(); });
}

void PlaceholderStageWindow::stageShown()
{
    syncToolbarNavigation();
}

}  // namespace prm::gui
