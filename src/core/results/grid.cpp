#include "core/results/grid.h"

#include <algorithm>

#include "core/evaluation/numbertext.h"

namespace prm {

void FillUsedValues(ResultTables& tables, int n, const LayoutVariantMap& layout)
{
    if (n < 2 || n > 9)
        return;
    for (ResultColumn& column : tables.Tab(n).columns) {
        if (column.lines.size() < 5)
            column.Resize(5);
        // The latest earlier table that has the name decides.
        for (int t = n - 1; t >= 1; --t) {
            const int j = tables.Tab(t).Find(column.Name());
            if (j < 0)
                continue;
            const ResultColumn& earlier = tables.Tab(t).columns[std::size_t(j)];
            for (std::size_t k = 1; k <= 4; ++k) {
                const int line = t == 1 ? std::max(0, layout[k].TaskRow) : int(k);
                column.CopyFrom(k, earlier, std::size_t(line), CopyOrigin(t, j, line));
            }
            break;
        }
    }
}

GridTexts FillResultGrid(const ResultTable& table, int shownColumns, bool shorten, int fixedRows,
                         int fixedColumns)
{
    GridTexts grid;
    int s = shownColumns;
    if (s < 1)
        return grid;
    s = std::min(s, static_cast<int>(table.columns.size()));
    fixedRows = std::max(fixedRows, 0);
    fixedColumns = std::max(fixedColumns, 0);
    if (fixedColumns >= s)
        return grid;
    int rows = 0;
    for (int c = 0; c < s; ++c)
        rows = std::max(rows, static_cast<int>(table.columns[std::size_t(c)].lines.size()));
    if (rows == 0)
        return grid;
    if (fixedRows >= rows)
        rows = fixedRows + 1;

    grid.filled = true;
    grid.columnCount = s;
    grid.rowCount = rows;
    grid.fixedRows = fixedRows;
    grid.fixedColumns = fixedColumns;
    grid.cells.assign(std::size_t(s), std::vector<std::string>(std::size_t(rows)));
    grid.states.assign(std::size_t(s), std::vector<CellState>(std::size_t(rows), CellState::Empty));
    for (int c = 0; c < s; ++c) {
        const ResultColumn& column = table.columns[std::size_t(c)];
        auto& cells = grid.cells[std::size_t(c)];
        auto& states = grid.states[std::size_t(c)];
        for (std::size_t r = 1; r < cells.size(); ++r) {
            const Cell& cell = column.CellAt(r);
            states[r] = cell.state;
            if (cell.state == CellState::Inapplicable && cell.markedOnly)
                cells[r] = InapplicableMark;
            else
                cells[r] = shorten ? TrimDecimals(column.Line(r), 5, 10) : column.Line(r);
        }
        cells[0] = column.unitLabel;
    }
    return grid;
}

int ShownColumnCount(int n, int table6ColumnCount)
{
    if (n == 1)
        return Col(1, "Э");  // "Э" and "Ээi" stay in the table for the formulas
    if (n == 6)
        return table6ColumnCount;
    return ResultColumnCount(n);
}

}  // namespace prm
