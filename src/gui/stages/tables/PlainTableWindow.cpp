#include "gui/stages/tables/PlainTableWindow.h"

#include "core/results/grid.h"
#include "gui/widgets/ResultGrid.h"

namespace prm::gui {

PlainTableWindow::PlainTableWindow(int stageCode, int table, const QString& title, Computation computation,
                                   WindowHost& host, Calculation& calc)
    : TableStageWindow(stageCode, host, calc, title), table_(table), computation_(std::move(computation))
{
    setObjectName(QStringLiteral("Table%1Window").arg(table));
}

PlainTableWindow* PlainTableWindow::table1(WindowHost& host, Calculation& calc)
{
    auto* window = new PlainTableWindow(
        StageTab1, 1,
        QStringLiteral("Таблица 1. Результаты расчета первичных компоновочных параметров обрабатывающего "
                       "устройства ЭВМ"),
        CalculateTable1, host, calc);
    window->setMinimumSize(600, 400);
    return window;
}

PlainTableWindow* PlainTableWindow::table3(WindowHost& host, Calculation& calc)
{
    return new PlainTableWindow(
        StageTab3, 3,
        QStringLiteral("Таблица 3. Результаты расчета среднего числа связей в логической цепи устройства ЭВМ"),
        CalculateTable3, host, calc);
}

PlainTableWindow* PlainTableWindow::table5(WindowHost& host, Calculation& calc)
{
    return new PlainTableWindow(StageTab5, 5,
                                QStringLiteral("Таблица 5. Результаты расчета суммарных длин связей и плотности "
                                               "трасс в конструкциях коммутационных элементов"),
                                CalculateTable5, host, calc);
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
