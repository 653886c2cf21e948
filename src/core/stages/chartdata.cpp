#include "core/stages/chartdata.h"

#include <algorithm>
#include <cmath>

#include "core/evaluation/numbertext.h"
#include "core/input/calcinput.h"
#include "core/stages/tablestages.h"

namespace prm {

namespace {

// The result lines the chart reads, in order, with their labels.
struct ChartRows {
    std::vector<std::size_t> lines;
    std::vector<std::string> labels;
};

ChartRows RowsOf(const Calculation& calc, int table)
{
    ChartRows rows;
    if (table == 1) {
        const ResultColumn* m = calc.Tab(1).Column("M");
        for (int level = 1; level <= 4; ++level) {
            const int first = calc.LayoutVariant[std::size_t(level)].FirstRow;
            const int end = calc.LayoutVariant[std::size_t(level) + 1].FirstRow;
            for (int line = first; line < end; ++line) {
                rows.lines.push_back(std::size_t(line));
                rows.labels.push_back("M" + std::to_string(level) + "="
                                      + (m ? m->Line(std::size_t(line)) : std::string()));
            }
        }
    } else if (table == 7 || table == 8) {
        const std::vector<std::string> names = ElementRowNames(calc.DevKind);
        for (std::size_t i = 0; i < names.size(); ++i) {
            rows.lines.push_back(i + 1);
            rows.labels.push_back(names[i]);
        }
    } else {
        for (std::size_t v = 1; v <= 4; ++v) {
            rows.lines.push_back(v);
            rows.labels.push_back(std::to_string(v));
        }
    }
    return rows;
}

}  // namespace

std::string ChartData::Label() const
{
    return (caption.empty() ? name : caption) + (unit.empty() ? "" : ", " + unit) + " (таблица "
           + std::to_string(table) + ")";
}

bool ChartData::SpansDecades() const
{
    double low = 0;
    double high = 0;
    int positive = 0;
    for (const ChartPoint& point : points) {
        if (point.value <= 0)
            continue;
        low = positive == 0 ? point.value : std::min(low, point.value);
        high = positive == 0 ? point.value : std::max(high, point.value);
        ++positive;
    }
    return positive >= 2 && high > 100 * low;
}

namespace {

// The largest power of ten not above `value` (> 0), exact where log10 rounds the wrong way.
double PowerOfTenAtOrBelow(double value)
{
    double power = std::pow(10.0, std::floor(std::log10(value)));
    if (power > value)
        power /= 10;
    else if (power * 10 <= value)
        power *= 10;
    return power;
}

}  // namespace

AxisRange LogarithmicRange(const std::vector<ChartPoint>& points)
{
    double low = 0;
    double high = 0;
    for (const ChartPoint& point : points) {
        if (point.value <= 0 || !std::isfinite(point.value))
            continue;
        low = low == 0 ? point.value : std::min(low, point.value);
        high = std::max(high, point.value);
    }
    if (high == 0)
        return {};
    AxisRange range{PowerOfTenAtOrBelow(low), PowerOfTenAtOrBelow(high) * 10};
    if (range.low == low)
        range.low /= 10;
    return range;
}

std::string ChartTaskLine(const CalcNumbers& numbers, const Calculation& calc)
{
    std::string line = DevKindName(calc.DevKind) + ", " + PrincipleName(calc.CompPrinciple);
    if (calc.ChipSet != Technology::None)
        line += ", " + ChipSetName(calc.ChipSet);
    line += "; Nmax = " + std::to_string(numbers.Nmax) + "; M1, M2, M3, M4 = " + std::to_string(numbers.M1) + ", "
            + std::to_string(numbers.M2) + ", " + std::to_string(numbers.M3) + ", " + std::to_string(numbers.M4);
    return line;
}

std::vector<std::string> ChartRowLabels(const Calculation& calc, int table)
{
    return RowsOf(calc, table).labels;
}

ChartData ChartColumn(const Calculation& calc, int table, int column)
{
    ChartData data;
    const ResultTable& tab = calc.Tab(table);
    if (column < 0 || column >= static_cast<int>(tab.columns.size()))
        return data;
    const ResultColumn& source = tab.columns[std::size_t(column)];
    data.name = source.Name();
    data.caption = source.caption.Text();
    data.unit = std::string(source.Unit());
    data.table = table;
    const ChartRows rows = RowsOf(calc, table);
    for (std::size_t i = 0; i < rows.lines.size(); ++i) {
        double value = 0;
        if (HoldsNumber(source.State(rows.lines[i])) && TextToNumber(source.Line(rows.lines[i]), value))
            data.points.push_back({rows.labels[i], value});
        else
            data.leftOut.push_back(rows.labels[i]);
    }
    return data;
}

std::vector<int> ChartableColumns(const Calculation& calc, int table, int shownColumns)
{
    std::vector<int> columns;
    const int count = std::min(shownColumns, static_cast<int>(calc.Tab(table).columns.size()));
    for (int c = 1; c < count; ++c) {
        if (!ChartColumn(calc, table, c).points.empty())
            columns.push_back(c);
    }
    return columns;
}

}  // namespace prm
