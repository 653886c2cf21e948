// A formula replaced for one run: refused in the check's own words wherever the file's check
// would refuse it, put in for the principles its key names otherwise.
#include <gtest/gtest.h>

#include "../defaultfile/default_file_testing.h"
#include "core/formulafile/override.h"

namespace prm {
namespace {

TEST(FormulaOverride, ParsesSectionKeyAndFormula)
{
    FormulaOverride change;
    EXPECT_EQ(ParseFormulaOverride("Таблица 1. i=0:H[0] = 1 2", change), "");
    EXPECT_EQ(change.section, "Таблица 1. i=0");
    EXPECT_EQ(change.key, "H[0]");
    EXPECT_EQ(change.formula, "12");
    EXPECT_EQ(ParseFormulaOverride("Таблица 2:Lкр=", change), "");  // the check names the empty value
    EXPECT_EQ(change.formula, "");
    for (const char* bad : {"МЛР=2", "Таблица 2:МЛР", ":МЛР=2", "Таблица 2:=2"})
        EXPECT_NE(ParseFormulaOverride(bad, change), "") << bad;
}

TEST(FormulaOverride, RefusesWhatTheCheckRefuses)
{
    struct Case {
        const char* text;
        const char* message;  // "" when the formula is taken
    };
    const Case cases[] = {
        {"Таблица 2:МЛР=0,5", ""},
        {"Таблица 1. i=0:p[0]=0,5", ""},  // the exponents need not be whole
        {"const:Ээ1=0", ""},
        {"Таблица 1. i=0:N[0]=2,5", "Раздел  [Таблица 1. i=0] : Значение ключа 'N[0]' не является целым положительным числом"},
        {"const:Ээ1=2*3", "Раздел  [const] : Значение ключа 'Ээ1' не является целым положительным числом"},
        {"Таблица 1. i>0:N[i]=N[i-2]*M[i]", "Раздел  [Таблица 1. i>0] : В значении ключа 'N[i]' ошибка индексации (символы [, i, ])"},
        {"Таблица 2:МЛР=Ээ1/0", "Раздел  [Таблица 2] : В значении ключа 'МЛР' невычисляемое выражение. ( Делить на ноль нельзя)"},
        {"Таблица 2:МЛР=", "Раздел  [Таблица 2] : Значение ключа 'МЛР' не определено"},
        {"Таблица 2:Mлр=1", "Раздел  [Таблица 2] : неизвестный (необрабатываемый) ключ 'Mлр' "},
        {"Таблица 10:МЛР=1", "Неизвестный (необрабатываемый) раздел  [Таблица 10]"},
    };
    for (const Case& c : cases) {
        FormulaStore store = defaultfile::LoadedStore();
        FormulaOverride change;
        ASSERT_EQ(ParseFormulaOverride(c.text, change), "") << c.text;
        RandomSource random(3);
        MathContext ctx;
        const MessageList messages = ApplyFormulaOverride(store, change, random, ctx);
        if (*c.message == '\0') {
            EXPECT_TRUE(messages.empty()) << c.text << ": " << (messages.empty() ? "" : messages.front());
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.text;
            EXPECT_EQ(messages.front(), c.message);
            EXPECT_EQ(store.SectionFormulaList, defaultfile::LoadedStore().SectionFormulaList) << "store unchanged";
        }
    }
}

TEST(FormulaOverride, PlainKeyForBothPrinciplesVariantForItsOwn)
{
    FormulaStore store = defaultfile::LoadedStore();
    RandomSource random(3);
    MathContext ctx;
    ASSERT_TRUE(ApplyFormulaOverride(store, {"Таблица 2", "МЛР", "0,8"}, random, ctx).empty());
    EXPECT_EQ(*store.Formula(3, "МЛР", Principle::Common), "0,8");
    EXPECT_EQ(*store.Formula(3, "МЛР", Principle::Micro), "0,8");
    ASSERT_TRUE(ApplyFormulaOverride(store, {"Таблица 2", "МЛРмп", "2"}, random, ctx).empty());
    EXPECT_EQ(*store.Formula(3, "МЛР", Principle::Common), "0,8");
    EXPECT_EQ(*store.Formula(3, "МЛР", Principle::Micro), "2");
}

}  // namespace
}  // namespace prm
