// The trends a course on layout design teaches, as the default formula file must show them for
// every principle, device and technology of the sample task and a few others: a block is never
// faster than the blocks it is made of; ECL is faster than CMOS and CMOS faster than TTL; leaving
// the chip costs time, more on a board than on a module; one chip has one clock, whether on a
// module or on a board; more traces between through holes never need more layers; a larger pitch
// a4 never gives shorter level-4 wires; no conductor is narrower than the minimum feature size;
// and nothing anywhere comes out negative.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/stages/headless.h"
#include "core/stages/tablestages.h"
#include "default_file_testing.h"

namespace prm {
namespace {

using namespace defaultfile;

enum Technology { TTL = 1, ECL = 2, CMOS = 3 };
enum Device { Chip = 1, Module = 2, Board = 3 };

// The pitch a4 a student enters, in whole millimetres: bare chips on a module at one and a half
// chip sides, the formula's suggestion; a package on a board must also hold the chip's pins in an
// area array of 1.27 mm pitch.
std::string PitchFor(int device, double chipSize, double chipPins)
{
    const double bare = std::floor(1.5 * chipSize) + 1;
    const double package = std::ceil(1.27 * std::sqrt(chipPins)) + 1;
    return std::to_string(int(device == Module ? bare : std::max(bare, package)));
}

// A table cell that holds a number must hold a finite, non-negative one: every column of the
// tables is a count, a share, a length, an area, a time, a power or a frequency.
void ExpectNoNegativeNumbers(const Calculation& calc)
{
    for (int n = 1; n <= 9; ++n) {
        for (const ResultColumn& column : calc.Tab(n).columns) {
            for (std::size_t line = 1; line < column.lines.size(); ++line) {
                double value = 0;
                if (!TextToNumber(column.lines[line], value))
                    continue;  // "_empty_", or the "X" of a cell that does not apply
                EXPECT_TRUE(std::isfinite(value) && value >= 0)
                    << "Tab_" << n << " " << column.Name() << " line " << line << ": " << column.lines[line];
            }
        }
    }
}

struct Figures {
    std::array<double, 4> cycle{};      // TAUс of the variants with 1 ... 4 levels, ns
    std::array<double, 4> frequency{};  // fс, GHz
    double level4Length = 0;            // lсв[4], mm
    double xLayers = 0;                 // nслxкэ of the board
};

std::optional<Figures> Calculate(const HeadlessTask& task)
{
    ProgramState program;
    program.EditFormulas().formulas = LoadedStore();
    Calculation calc;
    const HeadlessOutcome outcome = RunHeadless(program, calc, task);
    if (outcome.status != HeadlessOutcome::Status::Completed) {
        ADD_FAILURE() << "the calculation did not complete: " << outcome.refusal
                      << (outcome.stages.empty() || outcome.stages.back().errors.empty()
                              ? ""
                              : outcome.stages.back().errors.front());
        return std::nullopt;
    }
    ExpectNoNegativeNumbers(calc);
    const double norm = Number(calc, 2, "МЛР", 1);
    for (int element = 1; element < Table7RowCount(task.device); ++element)
        EXPECT_GE(Number(calc, 7, "Wпр", element), norm) << "element " << element;
    Figures f;
    for (int v = 1; v <= 4; ++v) {
        f.cycle[std::size_t(v - 1)] = Number(calc, 9, "TAUс", v);
        f.frequency[std::size_t(v - 1)] = Number(calc, 9, "fс", v);
    }
    f.level4Length = Number(calc, 4, "lсв", 4);
    if (task.device == prm::Device::Board)
        f.xLayers = Number(calc, 6, "nслxкэ", 4);
    return f;
}

struct TrendTask {
    const char* name;
    const char* nmax;
    std::array<std::string, 4> m;
};

class DefaultFileTrends : public ::testing::TestWithParam<TrendTask> {};

TEST_P(DefaultFileTrends, HoldForEveryChoice)
{
    const TrendTask& t = GetParam();
    for (int principle = 1; principle <= 2; ++principle) {
        // frequency[device][technology], the four-level variant
        std::array<std::array<double, 4>, 4> frequency{};
        std::array<std::array<double, 4>, 4> moduleCycle{};  // [technology][variant]
        for (int device : {Chip, Module, Board}) {
            HeadlessTask task = Task(t.nmax, t.m, principle, device, CMOS);
            if (device != Chip) {
                double chipSize = 0, chipPins = 0;
                ASSERT_NO_FATAL_FAILURE(SizeTheChip(task, chipSize, chipPins));
                task.a4 = PitchFor(device, chipSize, chipPins);
            }
            std::array<Figures, 4> byTechnology{};
            for (int technology : {TTL, ECL, CMOS}) {
                SCOPED_TRACE("principle " + std::to_string(principle) + ", device " + std::to_string(device)
                             + ", technology " + std::to_string(technology)
                             + (task.a4 ? ", a4 " + *task.a4 : std::string()));
                task.chipSet = TechnologyOf(technology);
                const std::optional<Figures> f = Calculate(task);
                ASSERT_TRUE(f.has_value());
                // Equal cycles may differ in the last digit: a level of one unit rebuilds the
                // cycle below it from number texts.
                for (std::size_t v = 1; v < 4; ++v)
                    EXPECT_GE(f->cycle[v], f->cycle[v - 1] * (1 - 1e-12)) << "TAUс of " << v + 1 << " levels";
                byTechnology[std::size_t(technology)] = *f;
                frequency[std::size_t(device)][std::size_t(technology)] = f->frequency[3];
                // Levels 1 to 3 are inside the chip: the same chip, the same clock.
                if (device == Module)
                    moduleCycle[std::size_t(technology)] = f->cycle;
                for (std::size_t v = 0; device == Board && v < 3; ++v)
                    EXPECT_NEAR(f->cycle[v], moduleCycle[std::size_t(technology)][v], f->cycle[v] * 1e-12)
                        << "TAUс of " << v + 1 << " levels";
            }
            for (std::size_t v = 0; v < 4; ++v) {
                EXPECT_GT(byTechnology[ECL].frequency[v], byTechnology[CMOS].frequency[v])
                    << "principle " << principle << ", device " << device << ", " << v + 1 << " levels";
                EXPECT_GT(byTechnology[CMOS].frequency[v], byTechnology[TTL].frequency[v])
                    << "principle " << principle << ", device " << device << ", " << v + 1 << " levels";
            }

            if (device == Chip)
                continue;
            SCOPED_TRACE("principle " + std::to_string(principle) + ", device " + std::to_string(device));
            const int pitch = std::stoi(*task.a4);
            double previousLength = 0;
            for (int a4 : {pitch, 2 * pitch, 3 * pitch}) {
                task.a4 = std::to_string(a4);
                const std::optional<Figures> f = Calculate(task);
                ASSERT_TRUE(f.has_value());
                EXPECT_GE(f->level4Length, previousLength) << "a4 " << a4;
                previousLength = f->level4Length;
            }
            if (device == Board) {
                task.a4 = std::to_string(pitch);
                double previousLayers = INFINITY;
                for (const char* traces : {"1", "2", "4"}) {
                    task.traces = traces;
                    const std::optional<Figures> f = Calculate(task);
                    ASSERT_TRUE(f.has_value());
                    EXPECT_LE(f->xLayers, previousLayers) << traces << " traces between holes";
                    previousLayers = f->xLayers;
                }
            }
        }
        for (int technology : {TTL, ECL, CMOS}) {
            const auto of = [&](int device) { return frequency[std::size_t(device)][std::size_t(technology)]; };
            EXPECT_GT(of(Chip), of(Module)) << "principle " << principle << ", technology " << technology;
            EXPECT_GT(of(Module), of(Board)) << "principle " << principle << ", technology " << technology;
        }
    }
}

// Conductors follow their layer's technology: tracks on a crowded chip are no narrower than the
// minimum feature size (at 1.5 um the tracks of this chip would be 1.22 um wide) and as thick as
// the chip's metal; a module's thin film is a few micrometres, a board's foil at most 35.
TEST(DefaultFileConductors, FollowTheTechnologyOfTheirLayer)
{
    Calculation calc;
    ASSERT_NO_FATAL_FAILURE(CalculateWhole(Task("8000000", {"100", "100", "100", "8"}, 1, Module, CMOS), "50", calc));
    const double norm = Number(calc, 2, "МЛР", 1);
    ASSERT_LT(Number(calc, 7, "aтр", 1) / 2, norm);
    EXPECT_EQ(Number(calc, 7, "Wпр", 1), norm);
    EXPECT_NEAR(Number(calc, 7, "hпр", 1), 0.6 * norm, 1e-12);
    EXPECT_GE(Number(calc, 7, "hпр", 2), 2);
    EXPECT_LE(Number(calc, 7, "hпр", 2), 10);

    HeadlessTask task = Task("125000", {"10", "50", "10", "25"}, 1, Board, CMOS);
    task.traces = "1";  // tracks of 312 um
    Calculation board;
    ASSERT_NO_FATAL_FAILURE(CalculateWhole(task, "30", board));
    EXPECT_EQ(Number(board, 7, "hпр", 2), 35);
}

// An ECL gate on the chip is fast, its way out of the package is not: the output's falling edge
// is driven by a current of a fraction of a milliampere. On a board of one-gate ECL packages every
// link leaves a package, and a level of logic costs what a packaged gate with its wire does.
TEST(DefaultFileEcl, LeavingThePackageCostsSeveralGateDelays)
{
    Calculation calc;
    ASSERT_NO_FATAL_FAILURE(CalculateWhole(Task("100", {"1", "1", "1", "100"}, 1, Board, ECL), "10", calc));
    const double gate = Number(calc, 9, "TAUлэ", 4);
    const double perLevel = Number(calc, 9, "tц", 4) / Number(calc, 9, "H", 4);
    EXPECT_GT(perLevel - gate, 2 * gate);
    EXPECT_LT(perLevel, 2);  // a packaged ECL 10K gate: 2 ns
}

// Chips of the size of their time: a die much larger than 20 mm is slower than a module of
// smaller chips (that is a lesson of its own, not a trend of the file). One task has a level of a
// single unit, which adds no connections and must leave the cycle as it was.
INSTANTIATE_TEST_SUITE_P(
    Default, DefaultFileTrends,
    ::testing::Values(TrendTask{"Sample", "125000", {"10", "50", "10", "25"}},
                      TrendTask{"SmallDevice", "2000", {"5", "8", "5", "10"}},
                      TrendTask{"WideLevel1", "100000", {"100", "10", "10", "10"}},
                      TrendTask{"TwoOfEverything", "16", {"2", "2", "2", "2"}},
                      TrendTask{"SingleUnitOnLevel2", "125000", {"10", "1", "500", "25"}}),
    [](const ::testing::TestParamInfo<TrendTask>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prm
