#include "gui/stages/frames/TableStageWindow.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/input/calcinput.h"
#include "core/results/tabletitles.h"
#include "core/stages/chartdata.h"
#include "core/stages/viewers.h"
#include "core/state/calculation.h"
#include "gui/platform/Looks.h"
#include "gui/platform/MessageBoxes.h"
#include "gui/platform/Platform.h"
#include "gui/widgets/CaptionPicture.h"
#include "gui/widgets/ChartWindow.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/ResultGrid.h"
#include "gui/widgets/TaskInfoBlock.h"
#include "gui/widgets/TextViewer.h"

namespace prm::gui {

namespace {

QLabel* MakeBanner(QWidget* parent, const char* name, const QString& text)
{
    auto* banner = new QLabel(text, parent);
    banner->setObjectName(QString::fromLatin1(name));
    banner->setFont(SansFont(15, true));
    banner->setWordWrap(true);
    banner->setMargin(4);
    SetBackgroundColour(banner, ColorNavy);
    SetTextColour(banner, Qt::yellow);
    return banner;
}

QStringList ToQt(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list;
}

}  // namespace

TableStageWindow::TableStageWindow(int stageCode, WindowHost& host, Calculation& calc, int table)
    : StageWindow(stageCode, host), calc_(calc)
{
    setFont(SansFont(11));
    banner_ = MakeBanner(this, "banner", QString::fromStdString(TableBannerTitle(table)));
    controls_ = new QVBoxLayout;
    controls_->setContentsMargins(0, 0, 0, 0);
    grid_ = new ResultGrid(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grids_ = new QVBoxLayout;
    grids_->setContentsMargins(0, 0, 0, 0);
    grids_->addWidget(grid_, 1);

    taskInfo_ = new TaskInfoBlock(this, stageCode != StageTab1);
    backButton_ = MakeButton(this, "backButton", QStringLiteral("<<  Назад"), {});
    nextButton_ = MakeButton(this, "nextButton", QStringLiteral("Далее  >>"), {});
    errorsButton_ = MakeButton(this, "errorsButton", QStringLiteral("Ошибки..."), {});
    formulasButton_ = MakeButton(this, "formulasButton", QStringLiteral("Формулы"), {});
    chartButton_ = MakeButton(this, "chartButton", QStringLiteral("График..."), {});
    exitButton_ = MakeButton(this, "exitButton", QStringLiteral("Выход"), {});
    backButton_->setEnabled(false);
    nextButton_->setEnabled(false);
    setNavigationButtons(backButton_, nextButton_);

    auto* buttons = new QGridLayout;
    buttons->addWidget(backButton_, 0, 0);
    buttons->addWidget(nextButton_, 0, 1);
    buttons->addWidget(errorsButton_, 1, 0);
    buttons->addWidget(formulasButton_, 1, 1);
    buttons->addWidget(chartButton_, 2, 0);
    buttons->addWidget(exitButton_, 2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(taskInfo_);
    bottom->addStretch();
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(banner_);
    layout->addLayout(controls_);
    layout->addLayout(grids_, 1);
    layout->addLayout(bottom);

    computeTimer_ = MakeOneShotTimer(this, QStringLiteral("computeTimer"), 10, [this] { computeOnTimer(); });

    connect(backButton_, &QPushButton::clicked, this, [this] { goBack(); });
    connect(nextButton_, &QPushButton::clicked, this, [this] { goNext(); });
    connect(exitButton_, &QPushButton::clicked, this, [this] { requestStop(); });
    connect(errorsButton_, &QPushButton::clicked, this, [this] { showErrors(); });
    connect(formulasButton_, &QPushButton::clicked, this, [this] { showFormulas(); });
    connect(chartButton_, &QPushButton::clicked, this, [this] { showChart(); });
}

ResultGrid* TableStageWindow::addSecondGrid(int table)
{
    grids_->addWidget(MakeBanner(this, "secondBanner", QString::fromStdString(TableBannerTitle(table))));
    secondGrid_ = new ResultGrid(this);
    secondGrid_->setObjectName(QStringLiteral("secondGrid"));
    grids_->addWidget(secondGrid_, 1);
    return secondGrid_;
}

void TableStageWindow::fillGrid(ResultGrid* grid, int table, int shownColumns)
{
    grid->fill(calc_.Tab(table), shownColumns, host().captions());
    shown_[grid == grid_ ? 0 : 1] = {table, shownColumns};
}

void TableStageWindow::showElementNames(ResultGrid* grid)
{
    const std::vector<std::string> names = ElementRowNames(calc_.DevKind);
    for (std::size_t i = 0; i < names.size(); ++i)
        grid->setCellText(0, static_cast<int>(i) + 1, QString::fromStdString(names[i]));
}

void TableStageWindow::refreshTaskInfo()
{
    taskInfo_->fill(TaskInfo(program().numbers, calc_));
}

void TableStageWindow::stageShown()
{
    backButton_->setEnabled(true);
    nextButton_->setEnabled(false);
    syncToolbarNavigation();
    refreshTaskInfo();
    prepare();
    fillGrids();
    if (computesWhenShown())
        computeTimer_->start();
}

void TableStageWindow::computeOnTimer()
{
    computeTimer_->stop();
    compute();
    computed_ = true;
    fillGrids();
}

void TableStageWindow::setNextEnabled(bool on)
{
    nextButton_->setEnabled(on);
    syncToolbarNavigation();
}

void TableStageWindow::applyReport(const StageReport& report, bool showBox)
{
    computed_ = true;
    errorsButton_->setEnabled(report.errors);
    setNextEnabled(report.nextEnabled);
    if (showBox && report.box)
        host().boxes().show(host().boxOwner(), ToBoxRequest(*report.box));
}

void TableStageWindow::showErrors()
{
    TextViewer viewer(this, QString::fromStdString(ErrorViewerCaption(stageCode())),
                      ToQt(ErrorViewerLines(calc_.TableErrors)), TextViewer::Font::Proportional);
    // The error list opens in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        viewer.move(screen->availableGeometry().center() - viewer.rect().center());
    host().runModal(viewer);
}

void TableStageWindow::showChart()
{
    std::vector<ChartWindow::Column> columns;
    for (const Shown& shown : shown_) {
        if (shown.table == 0)
            continue;
        const QString categoryTitle = shown.table == 1 ? QStringLiteral("Строки списков значений Mi")
                                      : shown.table == 7 || shown.table == 8
                                          ? QStringLiteral("Элемент конструкции")
                                          : QStringLiteral("Вариант компоновки (число уровней)");
        for (int c : ChartableColumns(calc_, shown.table, shown.columns)) {
            ChartData data = ChartColumn(calc_, shown.table, c);
            const QString unit = QString::fromStdString(data.unit);
            const QString name = QString::fromStdString(data.name) + (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit);
            QString axis = CaptionHtml(calc_.Tab(shown.table).columns[std::size_t(c)].caption);
            if (!unit.isEmpty())
                axis += QStringLiteral(", ") + unit.toHtmlEscaped();
            columns.push_back({QStringLiteral("Таблица %1: %2").arg(shown.table).arg(name), axis, categoryTitle,
                               std::move(data)});
        }
    }
    ChartWindow chart(this, std::move(columns), [this](QWidget* owner, const QString& caption, const QString& filter) {
        return host().chooseSaveFile(owner, caption, filter);
    });
    host().runModal(chart);
}

void TableStageWindow::showFormulas()
{
    calc_.UsedFormulas = BuildUsedFormulas(stageCode(), program().formulas(), calc_.CompPrinciple);
    TextViewer viewer(this, QString::fromStdString(FormulaViewerCaption(stageCode())),
                      ToQt(FormulaViewerLines(calc_.UsedFormulas, calc_.CompPrinciple)), TextViewer::Font::FixedPitch);
    host().runModal(viewer);
}

}  // namespace prm::gui
