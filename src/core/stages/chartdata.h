#pragma once
// One column of a result table as a chart draws it: a value per layout variant (per row of the
// level lists for Table 1, per construction element for Tables 7 and 8). Cells that hold no
// number ("* error *", "_empty_", a mark) are left out and named, so that the chart can say so.

#include <string>
#include <vector>

#include "core/state/calculation.h"
#include "core/state/programstate.h"

namespace prm {

struct ChartPoint {
    std::string label;
    double value = 0;
};

struct ChartData {
    std::string name;     // the column's parameter name, the key of the formula file
    std::string caption;  // the name as the table's caption reads: "ΣNц i" for "SNц"
    std::string unit;     // its unit label without the leading blanks
    int table = 0;
    std::vector<ChartPoint> points;
    std::vector<std::string> leftOut;  // labels of the rows without a number

    // The parameter as the tables name it: "Lкр, мм (таблица 2)".
    std::string Label() const;
    // At least two values above zero, the largest more than a hundred times the smallest: a
    // logarithmic axis shows them better (values not above zero it cannot show).
    bool SpansDecades() const;
};

// The range of a logarithmic axis for the values above zero: from the power of ten below the
// smallest (a value that is itself a power of ten, 1 among them, would sit on the axis and show
// no bar) to the power of ten above the largest (the largest stays inside the frame). {1, 10}
// when there is no such value.
struct AxisRange {
    double low = 1;
    double high = 10;
};
AxisRange LogarithmicRange(const std::vector<ChartPoint>& points);

// The task in one line, for a chart's title: "СБИС, общепроцессорный, КМОП; Nmax = 125000;
// M1, M2, M3, M4 = 10, 50, 10, 25" (without a technology before one is chosen).
std::string ChartTaskLine(const CalcNumbers& numbers, const Calculation& calc);

// What the rows of table n are called on a chart's axis: "M1=10", ... for Table 1 (each row of
// the four level lists), the variant's level count "1" ... "4" for the per-variant tables, the
// element names for Tables 7 and 8.
std::vector<std::string> ChartRowLabels(const Calculation& calc, int table);

ChartData ChartColumn(const Calculation& calc, int table, int column);

// The columns of table n, after the fixed one and among the first `shownColumns`, that hold at
// least one number: the ones worth a chart.
std::vector<int> ChartableColumns(const Calculation& calc, int table, int shownColumns);

}  // namespace prm
