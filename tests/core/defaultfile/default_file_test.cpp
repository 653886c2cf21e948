// The default formula file data/prm.ini: its encoding, the check for many seeds, a stricter
// evaluation test than the check's six attempts, the figures its header promises for the sample
// task, and whole calculations of further sensible tasks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/evaluation/evaluator.h"
#include "core/evaluation/numbertext.h"
#include "core/formulafile/check.h"
#include "core/formulafile/readers.h"
#include "core/stages/headless.h"
#include "core/stages/tablestages.h"
#include "default_file_testing.h"

namespace prm {
namespace {

using namespace defaultfile;
using Status = HeadlessOutcome::Status;

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DefaultFormulaFile, IsWindows1251WithCrLfLineEnds)
{
    const std::string bytes = FileBytes(DefaultFilePath());
    ASSERT_FALSE(bytes.empty());
    // Read as Windows-1251 and written back it stays the same; a UTF-8 file would not.
    EXPECT_EQ(EncodeWindows1251(DecodeFormulaFileText(bytes)), bytes);
    EXPECT_NE(bytes.find("[\xD2\xE0\xE1\xEB\xE8\xF6\xE0 1. i=0]"), std::string::npos)  // "[Таблица 1. i=0]"
        << "Cyrillic section names must be single bytes";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        }
        ASSERT_NE(bytes[i], '\t') << "a tab would stay inside a formula, byte " << i;
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(DefaultFormulaFile, PassesTheCheckForAThousandSeeds)
{
    for (std::uint64_t seed = 0; seed < 1000; ++seed) {
        FormulaStore store;
        CheckReport report;
        MathContext ctx;
        RandomSource random(seed);
        if (!CheckFormulaFile(DefaultFilePath(), store, report, random, ctx)) {
            std::ostringstream messages;
            for (const std::string& message : report.CheckErrors)
                messages << "\n  " << message;
            FAIL() << "seed " << seed << ": " << report.CheckErrorCount << " errors" << messages.str();
        }
    }
}

// The check forgives a formula that fails for some random values as long as one of six attempts
// succeeds. The default file must not lean on that: every formula evaluates at every attempt,
// with the names replaced exactly as the check replaces them.
TEST(DefaultFormulaFile, EveryFormulaEvaluatesForAnyValuesTwoToTen)
{
    const FormulaStore& store = LoadedStore();
    static constexpr std::array<std::string_view, 6> specialNames = {
        "M[i]max", "Nmax", "Ээi", "SiSLсвкэ[i]", "<число_трасс_между_скв.отв>", "<min_шаг_скв.отв>"};
    std::vector<std::string_view> names(specialNames.begin(), specialNames.end());
    names.insert(names.end(), FamilyNames.begin(), FamilyNames.end());
    for (std::size_t j = 0; j < SectionCount; ++j)
        for (std::size_t n = store.SectionKeyList[j].size() - 1; n >= 1; --n)
            names.push_back(store.SectionKeyList[j][n]);
    RandomSource random(2024);
    MathContext ctx;
    int evaluated = 0;
    for (std::size_t section = 2; section < SectionCount; ++section) {
        const auto& keys = store.SectionKeyList[section];
        const auto& formulas = store.SectionFormulaList[section];
        for (std::size_t line = 1; line < formulas.size(); ++line) {
            if (line % 3 == 1 && formulas[line].empty())
                continue;  // the key is given per principle only
            // Random digits never make or break a name's delimiters, so the names the first
            // attempt replaces are all that any later attempt replaces, in the same order; looking
            // only for them keeps the sanitizer build within its time.
            std::vector<std::string_view> present;
            for (int attempt = 0; attempt < 50; ++attempt) {
                std::string text = formulas[line];
                for (std::string_view name : attempt == 0 ? names : present)
                    if (SubstituteRandomValues(text, name, RandomValueHigh, RandomValueLow, random) > 0
                        && attempt == 0)
                        present.push_back(name);
                ctx.errors.clear();
                std::string result;
                ASSERT_TRUE(EvaluateExpression(text, result, ctx))
                    << keys[line] << " = " << formulas[line] << "\n  as " << text << "\n  "
                    << (ctx.errors.empty() ? "" : ctx.errors.front());
            }
            ++evaluated;
        }
    }
    EXPECT_GT(evaluated, 60);
}

// The header says that the two layout principles differ in the Rent exponent alone.
TEST(DefaultFormulaFile, PrinciplesDifferInTheRentExponentOnly)
{
    const FormulaStore& store = LoadedStore();
    std::vector<std::string> differing;
    for (std::size_t section = 0; section < SectionCount; ++section) {
        const auto& keys = store.SectionKeyList[section];
        const auto& formulas = store.SectionFormulaList[section];
        for (std::size_t s = 1; s + 2 < formulas.size(); s += 3)
            if (formulas[s + 1] != formulas[s + 2])
                differing.push_back(keys[s]);
    }
    EXPECT_EQ(differing, std::vector<std::string>{"p[i]"});
}

// What the header of the file promises a student for the sample task: the chip's size, track
// pitch and power, the size and track pitch or layer count of the substrate or board, and the
// frequency of the four-level variant per technology (written in MHz and W there, GHz and mW in
// the tables).
struct SampleFigures {
    int principle;
    int device;
    const char* a4;        // the pitch the header names for a module or a board
    double chipSize;       // mm
    double chipPitch;      // um, one x layer on the chip; 0 where the header does not quote it
    double elementSize;    // mm: the chip, the substrate or the board
    double elementPitch;   // um, one x layer on the substrate; 0 where not quoted
    double chipPins;       // the board's packages must hold them; 0 where not quoted
    double xLayers;        // the board only
    std::array<double, 3> megahertz;  // ТТЛ, ЭСЛ, КМОП
    std::array<double, 3> watts;      // the chip, per technology; 0 where not quoted
};

class SampleTaskFigures : public ::testing::TestWithParam<SampleFigures> {};

TEST_P(SampleTaskFigures, MatchTheHeaderOfTheFile)
{
    const SampleFigures& f = GetParam();
    const auto near = [](double actual, double quoted) { return std::abs(actual / quoted - 1) < 0.005; };
    const auto quoted = [&](double actual, double figure) { return figure == 0 || near(actual, figure); };
    for (int chipSet = 1; chipSet <= 3; ++chipSet) {
        SCOPED_TRACE("technology " + std::to_string(chipSet));
        ProgramState program;
        program.EditFormulas().formulas = LoadedStore();
        Calculation calc;
        HeadlessTask task = Task("125000", {"10", "50", "10", "25"}, f.principle, f.device, chipSet);
        if (f.a4 != nullptr)
            task.a4 = f.a4;
        const HeadlessOutcome outcome = RunHeadless(program, calc, task);
        ASSERT_EQ(outcome.status, Status::Completed) << outcome.refusal;
        const int chipRow = calc.ChipRow();
        EXPECT_PRED2(near, Number(calc, 2, "Lкр", chipRow), f.chipSize);
        EXPECT_PRED2(quoted, Number(calc, 6, "aтрxкэ", chipRow), f.chipPitch);
        EXPECT_PRED2(near, Number(calc, 6, "Lкр", 4), f.elementSize);
        EXPECT_PRED2(quoted, Number(calc, 6, "aтрxкэ", 4), f.elementPitch);
        EXPECT_PRED2(quoted, Number(calc, 3, "K", chipRow), f.chipPins);
        if (f.xLayers > 0) {
            EXPECT_PRED2(near, Number(calc, 6, "nслxкэ", 4), f.xLayers);
        }
        EXPECT_PRED2(near, Number(calc, 9, "fс", 4) * 1000, f.megahertz[std::size_t(chipSet - 1)]);
        EXPECT_PRED2(quoted, Number(calc, 2, "Pкр", chipRow) / 1000, f.watts[std::size_t(chipSet - 1)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Header, SampleTaskFigures,
    ::testing::Values(
        SampleFigures{1, 1, nullptr, 13.8, 3.37, 13.8, 0, 0, 0, {7.98, 212, 73.9}, {253, 505, 7.89}},
        SampleFigures{2, 1, nullptr, 13.8, 6.24, 13.8, 0, 0, 0, {7.98, 222, 78.0}, {252, 503, 6.25}},
        SampleFigures{1, 2, "9", 5.57, 4.96, 55, 30.7, 0, 0, {7.93, 186, 66.0}, {12.5, 25.0, 1.45}},
        SampleFigures{2, 2, "9", 3.07, 5.79, 55, 107, 0, 0, {7.95, 196, 70.0}, {10.8, 21.5, 0.579}},
        SampleFigures{1, 3, "30", 5.57, 0, 160, 0, 497, 7.97, {7.85, 160, 60.5}, {0, 0, 0}},
        SampleFigures{2, 3, "30", 3.07, 0, 160, 0, 151, 2.26, {7.88, 173, 65.0}, {0, 0, 0}}));

// The header's line for a CMOS chip with the logic depth the help gives a microprocessor, H[0] = 40.
TEST(SampleTaskFigures, OfACmosMicroprocessorMatchTheHeaderOfTheFile)
{
    for (const auto& [principle, megahertz, watts] :
         {std::tuple{1, 21.8, 2.93}, std::tuple{2, 23.1, 2.20}}) {
        SCOPED_TRACE("principle " + std::to_string(principle));
        ProgramState program;
        program.EditFormulas().formulas = WithFormula(1, "H[0]", "40");
        Calculation calc;
        const HeadlessOutcome outcome =
            RunHeadless(program, calc, Task("125000", {"10", "50", "10", "25"}, principle, 1, 3));
        ASSERT_EQ(outcome.status, Status::Completed) << outcome.refusal;
        EXPECT_NEAR(Number(calc, 9, "fс", 4) * 1000 / megahertz, 1, 0.005);
        EXPECT_NEAR(Number(calc, 2, "Pкр", 4) / 1000 / watts, 1, 0.005);
    }
}

// Tasks a student may well enter besides the sample, among them levels that hold a single unit
// (no connections at all on that level) and a task of one element.
struct SensibleTask {
    const char* name;
    const char* nmax;
    std::array<std::string, 4> m;
    std::vector<std::pair<int, std::string>> additions;
};

class SensibleTasks : public ::testing::TestWithParam<SensibleTask> {};

TEST_P(SensibleTasks, ComputeEveryTableForEveryChoice)
{
    const SensibleTask& t = GetParam();
    for (int principle = 1; principle <= 2; ++principle) {
        for (int device = 1; device <= 3; ++device) {
            for (int chipSet = 1; chipSet <= 3; ++chipSet) {
                SCOPED_TRACE("principle " + std::to_string(principle) + ", device " + std::to_string(device)
                             + ", technology " + std::to_string(chipSet));
                HeadlessTask task = Task(t.nmax, t.m, principle, device, chipSet);
                task.additions = t.additions;
                ProgramState program;
                program.EditFormulas().formulas = LoadedStore();
                if (device != 1) {
                    // The pitch entered in the Table 4 stage: the formula's suggestion, rounded up
                    // to whole millimetres as the field takes it.
                    double chip = 0, pins = 0;
                    ASSERT_NO_FATAL_FAILURE(SizeTheChip(task, chip, pins));
                    task.a4 = std::to_string(int(std::floor(1.5 * chip)) + 1);
                }
                Calculation calc;
                const HeadlessOutcome outcome = RunHeadless(program, calc, task);
                std::string errors;
                for (const StageRun& stage : outcome.stages)
                    for (const std::string& error : stage.errors)
                        errors += "\n  [" + std::to_string(stage.code) + "] " + error;
                ASSERT_EQ(outcome.status, Status::Completed) << outcome.refusal << errors;
                for (int v = 1; v <= 4; ++v) {
                    const double frequency = Number(calc, 9, "fс", v);
                    EXPECT_TRUE(frequency > 1e-3 && frequency < 1) << "fс[" << v << "] = " << frequency << " GHz";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Default, SensibleTasks,
    ::testing::Values(
        SensibleTask{"SampleWithAddedValues", "125000", {"10", "50", "10", "25"},
                     {{1, "20"}, {1, "5000"}, {2, "3"}, {3, "5"}, {4, "1"}, {4, "12"}}},
        SensibleTask{"OneMillion", "1000000", {"20", "50", "40", "25"}, {}},
        SensibleTask{"LargestNmax", "9990000", {"999", "100", "10", "10"}, {}},
        SensibleTask{"SmallDevice", "24", {"1", "2", "3", "4"}, {}},
        SensibleTask{"OneElement", "1", {"1", "1", "1", "1"}, {}},
        SensibleTask{"SingleUnitOnLevel2", "125000", {"10", "1", "500", "25"}, {}},
        SensibleTask{"SingleChipModule", "125000", {"10", "50", "250", "1"}, {}}),
    [](const ::testing::TestParamInfo<SensibleTask>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prm
