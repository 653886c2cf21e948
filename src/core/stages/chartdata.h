#pragma once
// One column of a result table as a chart draws it: a value per layout variant (per row of the
// level lists for Table 1, per construction element for Tables 7 and 8). Cells that hold no
// number ("* error *", "_empty_", a mark) are left out and named, so that the chart can say so.

#include <string>
#include <vector>

#include "core/state/calculation.h"

namespace prm {

struct ChartPoint {
    std::string label;
    double value = 0;
};

struct ChartData {
    std::string name;  // the column's parameter name
    std::string unit;  // its unit label without the leading blanks
    std::vector<ChartPoint> points;
    std::vector<std::string> leftOut;  // labels of the rows without a number

    // All values above zero and the largest more than a hundred times the smallest: a
    // logarithmic axis shows them better.
    bool SpansDecades() const;
};

// What the rows of table n are called on a chart's axis: "M1=10", ... for Table 1 (each row of
// the four level lists), the variant's level count "1" ... "4" for the per-variant tables, the
// element names for Tables 7 and 8.
std::vector<std::string> ChartRowLabels(const Calculation& calc, int table);

ChartData ChartColumn(const Calculation& calc, int table, int column);

// The columns of table n, after the fixed one and among the first `shownColumns`, that hold at
// least one number: the ones worth a chart.
std::vector<int> ChartableColumns(const Calculation& calc, int table, int shownColumns);

}  // namespace prm
