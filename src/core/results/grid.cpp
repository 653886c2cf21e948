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
            column.lines.resize(5, EmptyMark);
        for (int t = 1; t < n; ++t) {
            const ResultColumn* earlier = tables.Tab(t).Column(column.Name());
            if (earlier == nullptr)
                continue;
            for (std::size_t k = 1; k <= 4; ++k) {
                const std::size_t line = t == 1 ? std::size_t(std::max(0, layout[k].TaskRow)) : k;
                column.lines[k] = line < earlier->lines.size() && line > 0 ? earlier->lines[line]
                                                                           : std::string(EmptyMark);
            }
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
    for (int c = 0; c < s; ++c) {
        const ResultColumn& column = table.columns[std::size_t(c)];
        auto& cells = grid.cells[std::size_t(c)];
        for (std::size_t r = 0; r < cells.size(); ++r) {
            const std::string& text = column.Line(r);
            cells[r] = shorten ? TrimDecimals(text, 5, 10) : text;
        }
        cells[0] = column.unitLabel;
    }
    return grid;
}

int ShownColumnCount(int n, int table6ColumnCount)
{
    if (n == 1)
        return 18;
    if (n == 6)
        return table6ColumnCount;
    return ResultColumnCount(n);
}

}  // namespace prm
