#pragma once
// How result tables travel between stages and reach the grids: FillUsedValues carries the
// values of same-named parameters from earlier tables into a table before its stage computes
// it; FillResultGrid gives the texts a result grid shows (numbers shortened for display, the
// unit labels in the header row). The tables always keep their full texts.

#include <string>
#include <vector>

#include "core/results/resulttables.h"
#include "core/results/rowmap.h"

namespace prm {

// What a grid shows in a cell that does not apply to the device while the table keeps its value.
inline constexpr const char* InapplicableMark = "    X";

// For table n = 2 ... 9 (other n: nothing): every column gets lines 1 ... 4 ("_empty_" where
// missing); a column whose name an earlier table has takes, per variant k, a copy of that
// table's cell (Tab_1: line TaskRow(k)); the latest earlier table that has the name decides.
void FillUsedValues(ResultTables& tables, int n, const LayoutVariantMap& layout);

// The texts of a result grid. cells[c][r] is the cell of column c, row r; row 0 holds the unit
// labels (the header cell shows the caption under its label).
struct GridTexts {
    bool filled = false;  // false: the grid is left as it was (nothing to show)
    int columnCount = 0;
    int rowCount = 0;
    int fixedRows = 0;
    int fixedColumns = 0;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<CellState>> states;  // states[c][r]; the header row counts as empty

    std::string& Cell(int column, int row) { return cells[std::size_t(column)][std::size_t(row)]; }
    const std::string& Cell(int column, int row) const
    {
        return cells[std::size_t(column)][std::size_t(row)];
    }
};

// The grid of `shownColumns` columns of `table`. A cell not applying to the device whose table
// keeps its value shows InapplicableMark. Every caller shows 18 columns of Tab_1,
// Table6ColumnCount of Tab_6 and all columns of the others, with shortening, one fixed row
// and one fixed column.
GridTexts FillResultGrid(const ResultTable& table, int shownColumns, bool shorten = true,
                         int fixedRows = 1, int fixedColumns = 1);

// How many columns the stage windows show of table n (Tab_6: the columns in use).
int ShownColumnCount(int n, int table6ColumnCount);

}  // namespace prm
