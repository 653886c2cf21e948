// Whole calculations over the default formula file data/prm.ini: every principle, device and
// technology completes without an error, the stages' fix-ups and copies hold, and the results
// have plausible magnitudes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../formulafile/formulafile_testing.h"
#include "calcfixture.h"
#include "core/formulafile/check.h"
#include "core/formulafile/readers.h"
#include "core/stages/tablestages.h"

namespace prm::testing {
namespace {

using Status = HeadlessOutcome::Status;

struct DefaultFile : ::testing::TestWithParam<std::tuple<int, int, int>> {
    static void SetUpTestSuite()
    {
        loaded = false;
        CheckReport report;
        MathContext ctx;
        RandomSource random(7);
        store = FormulaStore();
        loaded = CheckFormulaFile(std::string(PRM_SOURCE_DIR) + "/data/prm.ini", store, report, random, ctx);
    }
    void SetUp() override
    {
        if (!loaded)
            GTEST_SKIP() << "data/prm.ini does not pass the check yet";
        program.EditFormulas().formulas = store;
    }
    double Value(int table, std::string_view column, int line)
    {
        const ResultColumn* c = calc.Tab(table).Column(column);
        double v = NAN;
        EXPECT_TRUE(c != nullptr && TextToNumber(c->Line(std::size_t(line)), v) && std::isfinite(v))
            << "Tab_" << table << " " << column << "[" << line << "] = " << (c ? c->Line(std::size_t(line)) : "");
        return v;
    }

    static inline FormulaStore store;
    static inline bool loaded = false;
    ProgramState program;
    Calculation calc;
};

TEST_P(DefaultFile, CompletesWithPlausibleResults)
{
    const auto [principle, device, chipSet] = GetParam();
    HeadlessTask task = SampleTask(principle, device, chipSet);
    task.additions = {{1, "20"}, {2, "100"}, {3, "50"}, {4, "5"}};
    const HeadlessOutcome outcome = RunHeadless(program, calc, task);
    ASSERT_EQ(outcome.status, Status::Completed)
        << outcome.refusal
        << (outcome.stages.empty() || outcome.stages.back().errors.empty() ? "" : outcome.stages.back().errors[0]);
    ASSERT_EQ(outcome.stages.size(), 7u);

    // Every cell a stage computes is a number.
    const int chipRow = calc.ChipRow();
    for (int n = 2; n <= 9; ++n) {
        const int lines = n == 7 || n == 8 ? Table7RowCount(DeviceOf(device)) - 1 : 4;
        const int columns = n == 6 ? program.Table6ColumnCount : ResultColumnCount(n);
        for (int c = n == 7 || n == 8 ? 1 : 0; c < columns; ++c) {
            const std::string& name = calc.Tab(n).columns[std::size_t(c)].Name();
            for (int line = 1; line <= lines; ++line) {
                if (n == 6 && device == 3 && line <= 3 && (name == "txкэ" || name == "tx1кэ"))
                    continue;  // "   X": no traces between holes inside the chip
                Value(n, name, line);
            }
        }
    }
    for (int row = 2; row < calc.LayoutVariant[5].FirstRow; ++row)
        Value(1, "K", row);

    // Chip parameters copied from the chip's variant; the grid of Table 2 marks the others.
    for (int line = 1; line <= 4; ++line)
        EXPECT_EQ(calc.Tab(2).Column("Lкр")->Line(std::size_t(line)), calc.Tab(2).Column("Lкр")->Line(std::size_t(chipRow)));
    // Element values of Tables 5 and 6 repeat the chip's variant below it.
    for (const char* column : {"Sкэ", "Птркэ"})
        EXPECT_EQ(calc.Tab(5).Column(column)->Line(1), calc.Tab(5).Column(column)->Line(std::size_t(chipRow)));
    EXPECT_EQ(calc.Tab(6).Column("Tкэ")->Line(1), calc.Tab(6).Column("Tкэ")->Line(std::size_t(chipRow)));
    EXPECT_EQ(calc.Tab(7).Column("aтр")->Line(1), calc.Tab(6).Column("aтрxкэ")->Line(std::size_t(chipRow)));
    if (device == 3) {
        EXPECT_EQ(calc.Tab(6).Column("txкэ")->Line(3), "   X");
        EXPECT_EQ(calc.Tab(6).Column("nслxкэ")->Line(3), "1");
        EXPECT_EQ(calc.Tab(7).Column("aтр")->Line(2), "250");
    }
    if (device == 2) {
        EXPECT_EQ(calc.Tab(7).Column("aтр")->Line(2), calc.Tab(6).Column("aтрxкэ")->Line(4));
    }
    // Table 9 takes the chip's element delay in every line.
    for (int v = 1; v <= 4; ++v)
        EXPECT_EQ(calc.Tab(9).Column("TAUлэ")->Line(std::size_t(v)), calc.Tab(8).Column("TAUлэ")->Line(1));

    // Magnitudes (units of the tables' columns).
    const double chipSize = Value(2, "Lкр", chipRow);
    EXPECT_GT(chipSize, 0.5) << "mm";
    EXPECT_LT(chipSize, 100) << "mm";
    EXPECT_GT(Value(2, "Pкр", chipRow), 0);
    EXPECT_GT(Value(4, "a", 4), Value(4, "a", 1));  // pitches grow towards the top level
    for (int v = 1; v <= 4; ++v) {
        EXPECT_GT(Value(4, "lсв", v), 0);
        EXPECT_GT(Value(5, "SLсв", v), 0);
        const double frequency = Value(9, "fс", v);
        EXPECT_GT(frequency, 1e-4) << "GHz, variant " << v;
        EXPECT_LT(frequency, 10) << "GHz, variant " << v;
        EXPECT_NEAR(Value(9, "TAUс", v) * frequency, 1, 0.5);
    }
    EXPECT_GT(Value(5, "Птркэ", chipRow), 0);
    EXPECT_GE(Value(8, "R0", 1), 0);
    EXPECT_GT(Value(8, "C0", 1), 0);
}

// A formula that names a column more than a thousand times passes the check and computes: every
// occurrence is replaced (the resolution used to stop at a thousand and then fail in Table 7).
TEST(DefaultFileEdited, AColumnNamedThousandsOfTimesComputes)
{
    const std::string original = std::string(PRM_SOURCE_DIR) + "/data/prm.ini";
    Lines lines = SplitLines(DecodeFormulaFileText(ReadBytes(original)));
    const auto wpr = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Wпр =", 0) == 0; });
    ASSERT_NE(wpr, lines.end());
    std::string names = "aтр";
    for (int n = 1; n < 2000; ++n)
        names += "+aтр";
    *wpr += " + 0*(" + names + ")";
    ScratchDir dir;
    const std::string edited = dir.File("prm.ini");
    std::string bytes;
    for (const std::string& line : lines)
        bytes += EncodeWindows1251(line) + "\r\n";
    WriteBytes(edited, bytes);

    std::string wprLines[2];
    for (int run = 0; run < 2; ++run) {
        ProgramState program;
        CheckReport report;
        MathContext ctx;
        RandomSource random(3);
        ASSERT_TRUE(CheckFormulaFile(run == 0 ? original : edited, program.EditFormulas().formulas, report, random, ctx))
            << (report.CheckErrors.empty() ? "" : report.CheckErrors[0]);
        Calculation calc;
        const HeadlessOutcome outcome = RunHeadless(program, calc, SampleTask(1, 3, 2));
        ASSERT_EQ(outcome.status, HeadlessOutcome::Status::Completed)
            << (outcome.stages.empty() || outcome.stages.back().errors.empty() ? "" : outcome.stages.back().errors[0]);
        for (std::size_t line = 1; line <= 2; ++line)
            wprLines[run] += calc.Tab(7).Column("Wпр")->Line(line) + ";";
    }
    EXPECT_EQ(wprLines[1], wprLines[0]);
}

std::string Name(const ::testing::TestParamInfo<std::tuple<int, int, int>>& info)
{
    const auto [principle, device, chipSet] = info.param;
    return "principle" + std::to_string(principle) + "_device" + std::to_string(device) + "_chipset"
           + std::to_string(chipSet);
}

INSTANTIATE_TEST_SUITE_P(AllChoices, DefaultFile,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Values(1, 2, 3),
                                            ::testing::Values(1, 2, 3)),
                         Name);

}  // namespace
}  // namespace prm::testing
