#include <gtest/gtest.h>

#include <set>

#include "core/formulafile/schema.h"
#include "core/results/grid.h"
#include "core/results/resulttables.h"

namespace prm {
namespace {

TEST(ResultTables, CreatesEveryColumnWithItsNameLineOnly)
{
    ResultTables tables;
    ASSERT_TRUE(CreateResultTables(tables));
    int total = 0;
    for (int n = 1; n <= 9; ++n) {
        const ResultTable& table = tables.Tab(n);
        EXPECT_EQ(int(table.columns.size()), ResultColumnCount(n)) << "Tab_" << n;
        EXPECT_EQ(table.superscriptShift, n <= 4 ? 0.5 : 0.1);
        for (const ResultColumn& column : table.columns) {
            EXPECT_EQ(column.lines.size(), 1u) << column.Name();
            const std::string& unit = column.unitLabel;
            if (!unit.empty()) {  // two leading blanks, except " трасс"
                EXPECT_TRUE(unit == " трасс" || unit.rfind("  ", 0) == 0) << unit;
            }
        }
        total += int(table.columns.size());
    }
    EXPECT_EQ(total, 102);

    const ResultTable& tab1 = tables.Tab(1);
    EXPECT_TRUE(tab1.columns[18].caption.Empty());
    EXPECT_TRUE(tab1.columns[19].caption.Empty());
    EXPECT_EQ(tab1.columns[8].caption.superscript.front().text, "l");  // "rl": r, sub i, sup l
    EXPECT_EQ(tables.Tab(4).Find("K"), 5);
    EXPECT_EQ(tables.Tab(4).Find("Ms"), 4);
    const CaptionPart sigma = tables.Tab(3).Column("SNц")->caption.main.front();
    EXPECT_STREQ(sigma.FontName(), "Symbol");
    EXPECT_EQ(sigma.DisplayText(), "Σ");
    EXPECT_EQ(tables.Tab(6).Column("Lкр")->unitLabel, "  мм");
    EXPECT_EQ(tables.Tab(9).Column("fс")->unitLabel, "  ГГц");

    FreeResultTables(tables);
    for (const ResultTable& table : tables.tables)
        EXPECT_TRUE(table.columns.empty());
    FreeResultTables(tables);  // freeing again does nothing
}

// The formula file's keys must reach their columns byte for byte (Latin and Cyrillic look-alikes
// differ): every key of a table's section names a column of that table, after the stage's name
// rule, except the keys the stages substitute or evaluate on their own.
TEST(ResultTables, EveryKeyNamesAColumnOfItsTable)
{
    ResultTables tables;
    CreateResultTables(tables);
    const std::set<std::string> handledByStages = {
        "Pблэ(ТТЛ)", "Pблэ(ЭСЛ)", "Pблэ(КМОП)", "SLсв(внутр.уровни)", "SLсв(внешн.уровни)", "Lкркэ",
        "r0Al(кристаллы,Si-подложкаМКМ)", "r0Al(МППФБ)", "C0(кристаллы,Si-подложкаМКМ)", "C0(МППФБ)",
        "TAUлэ(ТТЛ)", "TAUлэ(ЭСЛ)", "TAUлэ(КМОП)", "Rвых(ТТЛ)", "Rвых(ЭСЛ)", "Rвых(КМОП)"};
    const auto& schema = FormulaSchema();
    for (int section = 2; section <= 10; ++section) {
        const int table = section == 2 ? 1 : section - 1;
        for (const std::string& key : schema[std::size_t(section)].keys) {
            std::string name = key;
            if (section == 4)
                name = key.substr(0, key.size() - 3);
            else if (key.find('[') != std::string::npos && key.find('[') >= 1)
                name = key.substr(0, key.find('['));
            if (handledByStages.count(name) != 0)
                continue;
            EXPECT_GE(tables.Tab(table).Find(name), 0) << key << " in Tab_" << table;
        }
    }
    for (const char* column : {"Pблэ", "SLсв", "r0Al", "C0", "TAUлэ", "Rвых"})
        EXPECT_TRUE(tables.Tab(2).Column(column) || tables.Tab(5).Column(column) || tables.Tab(8).Column(column))
            << column;
}

TEST(ResultGrid, ShowsShortenedNumbersUnderTheUnitLabels)
{
    ResultTables tables;
    CreateResultTables(tables);
    ResultTable& tab2 = tables.Tab(2);
    tab2.Column("Lкр")->lines = {"Lкр", "12,3456789", "* error *", "1,5E-7", EmptyMark};
    tab2.Column("N")->lines = {"N", "5"};
    const GridTexts grid = FillResultGrid(tab2, 13);
    ASSERT_TRUE(grid.filled);
    EXPECT_EQ(grid.columnCount, 13);
    EXPECT_EQ(grid.rowCount, 5);
    EXPECT_EQ(grid.Cell(9, 0), "  мм");
    EXPECT_EQ(grid.Cell(9, 1), "12,34567");
    EXPECT_EQ(grid.Cell(9, 2), "* error *");
    EXPECT_EQ(grid.Cell(9, 3), "1,5E-7");
    EXPECT_EQ(grid.Cell(9, 4), "_empty_");
    EXPECT_EQ(grid.Cell(1, 2), "");
    EXPECT_EQ(tab2.Column("Lкр")->lines[1], "12,3456789");  // the table keeps its texts

    const GridTexts names = FillResultGrid(tables.Tab(3), 10);
    EXPECT_EQ(names.rowCount, 2);  // one header row and one empty row
    EXPECT_EQ(FillResultGrid(tables.Tab(1), 18).columnCount, 18);
    EXPECT_FALSE(FillResultGrid(tables.Tab(1), 1).filled);  // the fixed column leaves nothing
    EXPECT_FALSE(FillResultGrid(tables.Tab(1), 0).filled);
}

TEST(FillUsedValues, TakesEachNameFromTheLatestEarlierTable)
{
    ResultTables tables;
    CreateResultTables(tables);
    LayoutVariantMap layout{};
    layout[1] = {2, 3};
    layout[2] = {4, 4};
    layout[3] = {5, 6};
    layout[4] = {7, 7};
    tables.Tab(1).Column("N")->lines = {"N", "1", "10", "20", "500", "5000", "6000", "125000"};
    tables.Tab(1).Column("K")->lines = {"K", "4", "a", "b", "c", "d", "e", "f"};
    FillUsedValues(tables, 2, layout);  // Tab_1 gives its task rows
    EXPECT_EQ(tables.Tab(2).Column("N")->lines,
              (std::vector<std::string>{"N", "20", "500", "6000", "125000"}));

    tables.Tab(3).Column("N")->lines = {"N", "n1", "n2", "n3"};  // no line 4
    FillUsedValues(tables, 4, layout);
    const ResultTable& tab4 = tables.Tab(4);
    EXPECT_EQ(tab4.Column("N")->lines, (std::vector<std::string>{"N", "n1", "n2", "n3", EmptyMark}));
    // Tab_3 has a "K" too, still without values: the latest table decides even then.
    EXPECT_EQ(tab4.Column("K")->lines,
              (std::vector<std::string>{"K", EmptyMark, EmptyMark, EmptyMark, EmptyMark}));
    EXPECT_EQ(tab4.Column("Kопт")->lines.size(), 5u);

    tables.Tab(9).Column("tц")->lines = {"tц", "1", "2", "3", "4", "5"};
    FillUsedValues(tables, 9, layout);  // no earlier table has "tц"; longer columns stay
    EXPECT_EQ(tables.Tab(9).Column("tц")->lines.size(), 6u);
    EXPECT_EQ(tables.Tab(9).Column("tц")->lines[4], "4");
}

}  // namespace
}  // namespace prm
