#include <gtest/gtest.h>

#include "calcfixture.h"
#include "core/stages/viewers.h"

namespace prm::testing {
namespace {

TEST(Viewers, FormulaListOfTable2)
{
    FormulaStore store;
    LoadSimpleFormulas(store);
    const auto used = BuildUsedFormulas(20, store, Principle::Common);
    ASSERT_EQ(used.size(), 9u);
    const auto lines = FormulaViewerLines(used, Principle::Common);
    EXPECT_EQ(lines[0], "Используемый принцип компоновки: общепроцессорный");
    EXPECT_EQ(lines[1], "1)  Все формулы для предыдущих таблиц");
    EXPECT_EQ(lines[2], "2)  МЛР = 1,5");
    EXPECT_EQ(lines[5], "5)  Pблэ(ТТЛ) = 10");  // every key, also those the stage skips
    EXPECT_EQ(lines.back(), " ¤¤¤ Формулы находятся в разделе [Таблица 2] файла prm.ini ¤¤¤ ");
    EXPECT_EQ(FormulaViewerCaption(20), "Использованные формулы при вычислении таблицы 2");
}

TEST(Viewers, TwoTableStagesNumberOnAcrossBothBlocks)
{
    FormulaStore store;
    LoadSimpleFormulas(store);
    SetFormula(store, kT7, "Wпр", "aтр/2", "aтр/3");
    const auto lines = FormulaViewerLines(BuildUsedFormulas(60, store, Principle::Micro), Principle::Micro);
    EXPECT_EQ(lines[0], "Используемый принцип компоновки: микропроцессорный");
    EXPECT_EQ(lines[1], "Формулы таблицы 6:");
    EXPECT_EQ(lines[2], "1)  Все формулы для предыдущих таблиц");
    EXPECT_EQ(lines[13], "Формулы таблицы 7:");
    EXPECT_EQ(lines[14], "12)  Все формулы для предыдущих таблиц");
    EXPECT_EQ(lines[15], "13)  Wпр = aтр/3");
    EXPECT_EQ(lines.back(),
              " ¤¤¤ Формулы находятся в разделах [Таблица 6] и [Таблица 7] файла prm.ini ¤¤¤ ");
    EXPECT_EQ(FormulaViewerCaption(60), "Использованные формулы при вычислении таблицы 6, 7");

    const auto table1 = BuildUsedFormulas(10, store, Principle::Common);
    EXPECT_EQ(table1.front(), "N[i] = N[i-1]*M[i]");
    EXPECT_EQ(table1.size(), 15u);
    EXPECT_EQ(FormulaViewerLines({}, Principle::None), std::vector<std::string>{"Используемый принцип компоновки: ???"});
}

TEST(Viewers, ErrorListIsNumbered)
{
    EXPECT_EQ(ErrorViewerLines({"a", "b", "c"}), (std::vector<std::string>{"1)  a", "2)  b", "3)  c"}));
    // A line break or a NUL from the file stays inside its numbered line.
    EXPECT_EQ(ErrorViewerLines({std::string("key 'a\nb\0c'", 11)}),
              (std::vector<std::string>{"1)  key 'a\\x0ab\\x00c'"}));
    EXPECT_EQ(FormulaViewerLines({"K[i] = 1\r2"}, Principle::Common)[1], "1)  K[i] = 1\\x0d2");
    EXPECT_EQ(ErrorViewerCaption(90), "Обнаруженные ошибки при вычислении таблицы 8, 9");
    EXPECT_EQ(ErrorViewerCaption(10), "Обнаруженные ошибки при вычислении таблицы 1");
}

}  // namespace
}  // namespace prm::testing
