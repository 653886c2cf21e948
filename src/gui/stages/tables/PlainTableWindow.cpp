#include "gui/stages/tables/PlainTableWindow.h"

#include "core/results/grid.h"
#include "gui/widgets/ResultGrid.h"

namespace prm::gui {

PlainTableWindow::PlainTableWindow(int stageCode, int table, Computation computation, WindowHost& host,
                                   Calculation& calc)
    : TableStageWindow(stageCode, host, calc, table), table_(table), computation_(std::move(computation))
{
    setObjectName(QStringLiteral("Table%1Window").arg(table));
}

PlainTableWindow* PlainTableWindow::table1(WindowHost& host, Calculation& calc)
{
    auto* window = new PlainTableWindow(StageTab1, 1, CalculateTable1, host, calc);
    window->setMinimumSize(600, 400);
    return window;
}

PlainTableWindow* PlainTableWindow::table3(WindowHost& host, Calculation& calc)
{
    return new PlainTableWindow(StageTab3, 3, CalculateTable3, host, calc);
}

PlainTableWindow* PlainTableWindow::table5(WindowHost& host, Calculation& calc)
{
    return new PlainTableWindow(StageTab5, 5, CalculateTable5, host, calc);
}

void PlainTableWindow::fillGrids()
{
    fillGrid(grid(), table_, ShownColumnCount(table_, program().Table6ColumnCount));
}

void PlainTableWindow::compute()
{
    applyReport(computation_(program(), calc()));
}

}  // namespace prm::gui
