#include <gtest/gtest.h>

#include "calcfixture.h"
#include "core/results/grid.h"
#include "core/stages/resolve.h"
#include "core/stages/tablestages.h"

namespace prm::testing {
namespace {

// Tab_1 laid out and computed for the sample task with 20 added to level 1, so that level 1
// has three rows (rows 2, 3, 4; the task value 10 at row 2).
struct ResolveTest : EngineFixture {
    void SetUp() override
    {
        HeadlessTask task = SampleTask();
        task.additions = {{1, "20"}};
        task.lastStage = StageTab1;
        ASSERT_EQ(Run(task).status, HeadlessOutcome::Status::Stopped);
    }
    ResolveResult Resolve(std::string_view formula, int k, int offset = 0)
    {
        return ResolveFormula(formula, k, offset, program, calc);
    }
};

TEST_F(ResolveTest, ResolvesReferencesByTheirTableAndIndex)
{
    struct Case {
        const char* formula;
        int k;
        int offset;
        const char* expected;
    } cases[] = {
        {"N[i-1]", 1, 0, "1"},          // TaskRow(0) = row 1, the N[0] formula text
        {"N[i]", 1, 1, "20"},           // the row of variant 1 at offset 1
        {"N[i]", 2, 0, "500"},          // the task row of variant 2
        {"N[1]+N[0]", 4, 0, "11"},      // a number index takes the task row of that level
        {"M[i]max", 1, 0, "125000"},    // special name: column "M[i]max" at TaskRow(1)
        {"Ms[i]", 2, 0, "50"},          // "Ms" is column 16, not "M" followed by "s"
        {"Ээi", 3, 0, "0,5"},
        {"2*(K[i]-K[i])+Ээi", 4, 0, "4"},
        {"TAUсв[i-1]", 1, 0, "0"},      // level 0 of TAUсв is 0 without looking at Tab_9
        {"<число_трасс_между_скв.отв>*<min_шаг_скв.отв>", 1, 0, "2,5"},
    };
    for (const Case& c : cases) {
        const ResolveResult result = Resolve(c.formula, c.k, c.offset);
        EXPECT_TRUE(result.ok) << c.formula << ": " << result.text;
        EXPECT_EQ(result.text, c.expected) << c.formula;
    }
}

TEST_F(ResolveTest, ReportsIndexAndLineErrors)
{
    FillUsedValues(calc.tables, 3, calc.LayoutVariant);  // Tab_3 columns with four value lines
    struct Case {
        const char* formula;
        int k;
        const char* message;
    } cases[] = {
        {"SNц[i-1]", 1,
         "Ошибка при обращении к строке No_0 таблицы Tab_3. Для параметра 'SNц' существует только 4 строк"},
        {"N[i+1]", 4, "Ошибка в индексе в параметре 'N' (значение индекса = 5. Допустимый диапазон: 0...4)"},
        {"N[j]", 1, "Ошибка в индексе в параметре 'N' (недопустимый индекс 'j')"},
        {"2*N", 1, "Ошибка в индексе в параметре 'N' (не найдена открывающая скобка '[')"},
        {"N[i", 1, "Ошибка в индексе в параметре 'N' (не найдена закрывающая скобка ']')"},
        {"N x[i]", 1,
         "Ошибка в индексе в параметре 'N' (Желаемое положение индекса не соответствует обнаруженному "
         "(или лишние символы ' x'))"},
        {"Lкр*2", 1,
         "Ошибка при обращении к строке No_1 таблицы Tab_2. Для параметра 'Lкр' существует только 0 строк"},
        {"5/(N[i]-N[i])", 2, "Невычисляемое выражение ( Делить на ноль нельзя)"},
        // Tab_6 is searched only in its columns in use (1 before the Tables 6 and 7 stage).
        {"Txкэ+1", 1, "Невычисляемое выражение ( Вместо цифры обнаружен символ 'T')"},
    };
    for (const Case& c : cases) {
        const ResolveResult result = Resolve(c.formula, c.k);
        EXPECT_FALSE(result.ok) << c.formula;
        EXPECT_EQ(result.text, c.message) << c.formula;
    }
}

TEST_F(ResolveTest, BareNamesComeFromLaterTables)
{
    // "N*2" is not a Tab_1 reference ("*" does not follow a Tab_1 name), so Tab_2 answers.
    FillUsedValues(calc.tables, 2, calc.LayoutVariant);
    EXPECT_EQ(Resolve("N*2", 3).text, "10000");
    // A bare "Lкр" is always Tab_2's, even when Tab_6 has the column in use.
    calc.Tab(2).Column("Lкр")->SetValue(1, "7", {});
    FillUsedValues(calc.tables, 6, calc.LayoutVariant);
    calc.Tab(6).Column("Lкр")->SetValue(1, "100", {});
    program.Table6ColumnCount = 11;
    EXPECT_EQ(Resolve("Lкр+1", 1).text, "8");
}

TEST_F(ResolveTest, NmaxDependsOnTheDevice)
{
    calc.DevKind = DeviceOf(1);  // the last row of Tab_1 (level 4's only row)
    EXPECT_EQ(Resolve("Nmax", 2).text, "125000");
    calc.DevKind = DeviceOf(2);  // the task row of level 3, or of level 4 for the four-level variant
    EXPECT_EQ(Resolve("Nmax", 2).text, "5000");
    EXPECT_EQ(Resolve("Nmax", 4).text, "125000");
}

TEST_F(ResolveTest, SumsTheElementLengthsOfTable5)
{
    ResultColumn& lengths = *calc.Tab(5).Column("SLсвкэ");
    lengths.lines = {"SLсвкэ", "1", "2,5", "3", "4"};
    calc.DevKind = DeviceOf(1);
    EXPECT_EQ(Resolve("SiSLсвкэ[i]", 2).text, "10,5");
    calc.DevKind = DeviceOf(3);  // lines 1 ... 3 for the variants below the top; line 4 itself on top
    EXPECT_EQ(Resolve("SiSLсвкэ[i]", 2).text, "6,5");
    lengths.lines[4] = "x";
    EXPECT_FALSE(Resolve("SiSLсвкэ[i]", 4).ok);  // copied unchecked, then not a number
    lengths.lines[2] = "0";
    const ResolveResult failed = Resolve("1+SiSLсвкэ[i]", 1);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.text, "Значение параметра 'SLсвкэ[i], i=2' не является положительным числом");
}

// Levels 1 to 3 of a module or a board are inside the chip: they read the chip's conductors,
// only the top level reads the substrate's or board's (the two-level variant used to get those).
TEST_F(ResolveTest, ElementTablesMapVariantsToTheirRows)
{
    calc.Tab(7).Column("Wпр")->lines = {"Wпр", "11", "22"};
    calc.DevKind = DeviceOf(2);
    EXPECT_EQ(Resolve("Wпр", 1).text, "11");
    EXPECT_EQ(Resolve("Wпр", 2).text, "11");
    EXPECT_EQ(Resolve("Wпр", 3).text, "11");
    EXPECT_EQ(Resolve("Wпр", 4).text, "22");
    calc.DevKind = DeviceOf(1);
    EXPECT_EQ(Resolve("Wпр", 4).text, "11");
}

// The resolution replaces every occurrence however many there are (it used to give up after a
// thousand of one name, so a formula the check had passed failed in the calculation).
TEST_F(ResolveTest, ReplacesEveryOccurrenceOfAName)
{
    const auto repeated = [](const std::string& term, int count) {
        std::string text = term;
        for (int n = 1; n < count; ++n)
            text += "+" + term;
        return text;
    };
    EXPECT_EQ(Resolve(repeated("N[i]", 5000), 2).text, "2500000");  // N[i] = 500
    EXPECT_EQ(Resolve(repeated("Ээi", 1001), 3).text, "500,5");     // Ээi = 0,5
    EXPECT_EQ(Resolve(repeated("TAUсв[i-1]", 1001), 1).text, "0");
}

// A value is put in once: one that holds its own name is not searched again (the rules' search
// from the start would never end), the rest of the text still is.
TEST_F(ResolveTest, NeverLooksForANameInsideItsValue)
{
    FillUsedValues(calc.tables, 2, calc.LayoutVariant);
    calc.Tab(2).Column("Lкр")->SetValue(1, "Lкр", {});
    const ResolveResult result = Resolve("Lкр+Lкр", 1);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, "Невычисляемое выражение ( Вместо цифры обнаружен символ 'L')");
    calc.Tab(2).Column("Lкр")->SetValue(1, "(Lкр)", {});
    EXPECT_EQ(Resolve("Lкр*Lкр", 1).text, result.text);
}

// Resolving a name in one pass relies on this: a replacement never turns an earlier rejected
// occurrence of the same name into an accepted one, since that would follow the name's last
// character.
TEST_F(ResolveTest, NoNameEndsInACharacterThatMayStandBeforeAName)
{
    std::vector<std::string> names = {"M[i]max", "Nmax", "Ээi", "SiSLсвкэ[i]", "<число_трасс_между_скв.отв>",
                                      "<min_шаг_скв.отв>"};
    for (int t = 1; t <= 9; ++t) {
        for (const ResultColumn& column : calc.Tab(t).columns)
            names.push_back(column.Name());
    }
    for (const std::string& name : names) {
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(std::string_view(" (+-^*/").find(name.back()), std::string_view::npos) << name;
    }
}

TEST(ParseLevelIndex, ReadsEveryAdmissibleForm)
{
    struct Case {
        const char* text;
        int k;
        int value;
    } cases[] = {{"N[0]", 3, 0}, {"N[4]", 1, 4}, {"N[i]", 3, 3}, {"N[i-1]", 1, 0}, {"N[i+1]", 3, 4},
                 {"N[i-1]", 0, -1}};
    for (const Case& c : cases) {
        const LevelIndex index = ParseLevelIndex(c.text, 2, c.k);
        EXPECT_EQ(index.value, c.value) << c.text << " k=" << c.k;
    }
    EXPECT_EQ(ParseLevelIndex("N[i-1]", 2, 0).text,
              "значение индекса = -1. Допустимый диапазон: 0...4");
    EXPECT_EQ(ParseLevelIndex("N[i-1]", 2, 2).text, "i-1");
}

}  // namespace
}  // namespace prm::testing
