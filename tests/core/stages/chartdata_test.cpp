// A result column as a chart reads it: the parameter's name, the values it can draw, the range
// of a logarithmic axis, and the task line of the chart's title.
#include <gtest/gtest.h>

#include "core/stages/chartdata.h"
#include "core/state/calculation.h"

namespace prm {
namespace {

std::vector<ChartPoint> Points(std::initializer_list<double> values)
{
    std::vector<ChartPoint> points;
    for (double value : values)
        points.push_back({"", value});
    return points;
}

TEST(ChartData, NamesTheParameterAsTheTablesDoWithUnitAndTable)
{
    Calculation calc;
    const struct {
        int table;
        const char* column;
        const char* label;
    } cases[] = {
        {2, "Lкр", "Lкр, мм (таблица 2)"},
        {3, "SNц", "ΣNц i (таблица 3)"},       // the summation sign, not the key's "S"
        {1, "M[i]max", "Mi max (таблица 1)"},  // the caption, not the key
    };
    for (const auto& c : cases) {
        const ChartData data = ChartColumn(calc, c.table, calc.Tab(c.table).Find(c.column));
        EXPECT_EQ(data.Label(), c.label) << c.column;
        EXPECT_EQ(data.name, c.column);
    }
}

TEST(ChartData, LogarithmicAxisReachesADecadeBeyondTheData)
{
    const struct {
        std::initializer_list<double> values;
        double low;
        double high;
    } cases[] = {
        {{1}, 0.1, 10},                   // a value of 1 stands above the axis, not on it
        {{1, 1000}, 0.1, 10000},          // both ends on a power of ten
        {{3, 125000}, 1, 1e6},            // the largest would be cut at 100000
        {{100000, 20}, 10, 1e6},
        {{99999}, 1e4, 1e5},
        {{0.002, 0.5}, 0.001, 1},
        {{0, -5, 20}, 10, 100},           // values not above zero take no part
        {{}, 1, 10},
    };
    for (const auto& c : cases) {
        const AxisRange range = LogarithmicRange(Points(c.values));
        EXPECT_DOUBLE_EQ(range.low, c.low) << "first value " << (c.values.size() ? *c.values.begin() : 0);
        EXPECT_DOUBLE_EQ(range.high, c.high) << "first value " << (c.values.size() ? *c.values.begin() : 0);
    }
}

TEST(ChartData, LogarithmicAxisIsOfferedForMoreThanTwoDecadesOfPositiveValues)
{
    const struct {
        std::initializer_list<double> values;
        bool offered;
    } cases[] = {
        {{1, 100}, false},      // exactly two decades
        {{1, 100.5}, true},
        {{0, 1, 101}, true},    // a zero is left out of the axis, not a reason to refuse it
        {{-5, 1000}, false},    // one positive value spans nothing
        {{7}, false},
    };
    for (const auto& c : cases) {
        ChartData data;
        data.points = Points(c.values);
        EXPECT_EQ(data.SpansDecades(), c.offered) << "last value " << *(c.values.end() - 1);
    }
}

TEST(ChartData, TaskLineNamesTheChoicesAndNumbers)
{
    Calculation calc;
    calc.DevKind = Device::Chip;
    calc.CompPrinciple = Principle::Common;
    CalcNumbers numbers;
    numbers.Nmax = 125000;
    numbers.M1 = 10;
    numbers.M2 = 50;
    numbers.M3 = 10;
    numbers.M4 = 25;
    EXPECT_EQ(ChartTaskLine(numbers, calc), "СБИС, общепроцессорный; Nmax = 125000; M1, M2, M3, M4 = 10, 50, 10, 25");
    calc.ChipSet = Technology::Cmos;
    EXPECT_EQ(ChartTaskLine(numbers, calc),
              "СБИС, общепроцессорный, КМОП; Nmax = 125000; M1, M2, M3, M4 = 10, 50, 10, 25");
}

}  // namespace
}  // namespace prm
