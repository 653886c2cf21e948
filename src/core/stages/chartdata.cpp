#include "core/stages/chartdata.h"

#include <algorithm>

#include "core/evaluation/numbertext.h"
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

bool ChartData::SpansDecades() const
{
    if (points.empty())
        return false;
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const ChartPoint& a, const ChartPoint& b) { return a.value < b.value; });
    return low->value > 0 && high->value > 100 * low->value;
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
    data.unit = source.Unit();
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
