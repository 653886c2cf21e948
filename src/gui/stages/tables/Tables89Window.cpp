#include "gui/stages/tables/Tables89Window.h"

#include "core/results/grid.h"
#include "core/state/calculation.h"
#include "gui/platform/MessageBoxes.h"
#include "gui/widgets/ResultGrid.h"

namespace prm::gui {

Tables89Window::Tables89Window(WindowHost& host, Calculation& calc)
    : TableStageWindow(StageTab9, host, calc, 9)
{
    setObjectName(QStringLiteral("Tables89Window"));
    addSecondGrid(8);
}

void Tables89Window::prepare()
{
    PrepareTable8(calc());
}

void Tables89Window::fillGrids()
{
    fillGrid(grid(), 9, ShownColumnCount(9, program().Table6ColumnCount));
    fillGrid(secondGrid(), 8, ShownColumnCount(8, program().Table6ColumnCount));
    showElementNames(secondGrid());
}

void Tables89Window::compute()
{
    const StageReport report = CalculateTables89(program(), calc());
    // Table 8 is computed before Table 9, and its grid shows it before Table 9's error summary
    // comes; the completion notice comes when both grids show the finished calculation.
    fillGrid(secondGrid(), 8, ShownColumnCount(8, program().Table6ColumnCount));
    showElementNames(secondGrid());
    applyReport(report, report.errors);
    if (!report.errors && report.box) {
        fillGrids();
        BoxRequest completion = ToBoxRequest(*report.box);
        completion.extraButton = QStringLiteral("Сравнить варианты");
        if (host().boxes().show(host().boxOwner(), completion) == BoxAnswer::Extra)
            host().exploreDesignSpace();
    }
}

}  // namespace prm::gui
