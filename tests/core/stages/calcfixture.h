#pragma once
// A small, complete set of formulas for the engine's tests, put straight into a FormulaStore
// (the check has tests of its own). Every formula is simple enough that its value can be
// computed by hand; tests replace single formulas to pin one rule at a time.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/evaluation/numbertext.h"
#include "core/stages/headless.h"
#include "core/state/calculation.h"
#include "core/state/programstate.h"

namespace prm::testing {

// Sets the formula of a plain key for both principles (or one per principle).
inline void SetFormula(FormulaStore& store, int section, std::string_view key, const std::string& op,
                       const std::string& mp)
{
    auto& keys = store.SectionKeyList[std::size_t(section)];
    auto& formulas = store.SectionFormulaList[std::size_t(section)];
    for (std::size_t s = 1; s < keys.size(); s += 3) {
        if (keys[s] == key) {
            formulas[s] = op == mp ? op : std::string();
            formulas[s + 1] = op;
            formulas[s + 2] = mp;
            return;
        }
    }
    ADD_FAILURE() << "no key " << key << " in section " << section;
}

inline void SetFormula(FormulaStore& store, int section, std::string_view key, const std::string& formula)
{
    SetFormula(store, section, key, formula, formula);
}

inline constexpr int kConst = 0, kT1Level0 = 1, kT1 = 2, kT2 = 3, kT3 = 4, kT4 = 5, kT5 = 6, kT6 = 7,
                     kT7 = 8, kT8 = 9, kT9 = 10;

inline void LoadSimpleFormulas(FormulaStore& store)
{
    const std::initializer_list<std::pair<int, std::pair<const char*, const char*>>> formulas = {
        {kConst, {"Ээ1", "1"}}, {kConst, {"Ээ2", "2"}}, {kConst, {"Ээ3", "0,5"}}, {kConst, {"Ээ4", "4"}},
        {kConst, {"Эiкр", "3"}}, {kConst, {"Эiподл", "5"}},
        {kT1Level0, {"N[0]", "1"}}, {kT1Level0, {"M[0]", "1"}}, {kT1Level0, {"H[0]", "1"}},
        {kT1Level0, {"K[0]", "4"}}, {kT1Level0, {"r[0]", "1"}}, {kT1Level0, {"rl[0]", "1"}},
        {kT1Level0, {"h[0]", "0"}}, {kT1Level0, {"l[0]", "1"}}, {kT1Level0, {"n[0]", "1"}},
        {kT1Level0, {"m[0]", "1"}}, {kT1Level0, {"p[0]", "0,5"}}, {kT1Level0, {"q[0]", "1"}},
        {kT1, {"N[i]", "N[i-1]*M[i]"}}, {kT1, {"K[i]", "K[i-1]*M[i]^p[i-1]"}}, {kT1, {"r[i]", "1"}},
        {kT1, {"rl[i]", "2"}}, {kT1, {"p[i]", "0,5"}}, {kT1, {"q[i]", "1"}}, {kT1, {"h[i]", "h[i-1]+1"}},
        {kT1, {"H[i]", "H[i-1]*2"}}, {kT1, {"l[i]", "2"}}, {kT1, {"n[i]", "3"}}, {kT1, {"m[i]", "M[i]max"}},
        {kT1, {"Ms[i]", "M[i]"}}, {kT1, {"Ns[i]", "N[i]"}}, {kT1, {"ms[i]", "m[i]"}},
        {kT2, {"МЛР", "1,5"}}, {kT2, {"Lкр", "N[i]*0,001"}}, {kT2, {"lкп", "0,1"}},
        {kT2, {"Pблэ(ТТЛ)", "10"}}, {kT2, {"Pблэ(ЭСЛ)", "25"}}, {kT2, {"Pблэ(КМОП)", "0,5"}},
        {kT2, {"Pкр", "N[i]*Pблэ"}},
        {kT3, {"SNц[i]", "10"}}, {kT3, {"SNсв[i]", "N[i]*2"}}, {kT3, {"nсв[i]", "SNсв[i]/10"}},
        {kT4, {"k", "0,75"}}, {kT4, {"a[4](СБИС)", "Lкр*2"}}, {kT4, {"a[4](МКМ,ФБМПП)", "Lкр+20"}},
        {kT4, {"a[3](МКМ,ФБМПП)", "a[4]/4"}}, {kT4, {"a[i]", "a[i+1]/2"}}, {kT4, {"lсв[i]", "a[i]*k"}},
        {kT4, {"Lц[i]", "lсв[i]*10"}}, {kT4, {"Kопт[i]", "K[i]"}},
        {kT5, {"Nсв[i]", "N[i]*2"}}, {kT5, {"SLсв(внутр.уровни)[i]", "Nсв[i]*lсв[i]"}},
        {kT5, {"SLсв(внешн.уровни)[i]", "Nсв[i]*lсв[i]*2"}}, {kT5, {"SLсвкэ[i]", "SLсв[i]"}},
        {kT5, {"(SL)свкэ", "SiSLсвкэ[i]"}}, {kT5, {"Sкэ", "Lкр^2"}}, {kT5, {"Птркэ", "(SL)свкэ/Sкэ"}},
        {kT6, {"SLтркэ", "(SL)свкэ*2"}}, {kT6, {"Tкэ", "SLтркэ/Lкр"}}, {kT6, {"Txкэ", "Tкэ/2"}},
        {kT6, {"Txкэ'", "Txкэ+1"}}, {kT6, {"STxкэ", "Txкэ+Txкэ'"}}, {kT6, {"aтрxкэ", "Lкр/STxкэ"}},
        {kT6, {"Lкркэ[4]", "Lкр*10"}}, {kT6, {"txкэ", "<число_трасс_между_скв.отв>"}},
        {kT6, {"tx1кэ", "txкэ+1"}}, {kT6, {"nслxкэ", "<min_шаг_скв.отв>*2"}},
        {kT7, {"Wпр", "aтр/2"}}, {kT7, {"hпр", "Wпр/4"}},
        {kT8, {"r0Al(кристаллы,Si-подложкаМКМ)", "0,028"}}, {kT8, {"r0Al(МППФБ)", "0,017"}},
        {kT8, {"C0(кристаллы,Si-подложкаМКМ)", "0,2"}}, {kT8, {"C0(МППФБ)", "0,1"}},
        {kT8, {"TAUлэ(ТТЛ)", "10"}}, {kT8, {"TAUлэ(ЭСЛ)", "2"}}, {kT8, {"TAUлэ(КМОП)", "1"}},
        {kT8, {"Rвых(ТТЛ)", "100"}}, {kT8, {"Rвых(ЭСЛ)", "10"}}, {kT8, {"Rвых(КМОП)", "1000"}},
        {kT8, {"R0", "r0Al/(Wпр*hпр)"}},
        {kT9, {"tц[i]", "10*TAUлэ+Lц[i]"}}, {kT9, {"TAUсв[i]", "R0*C0+TAUсв[i-1]"}},
        {kT9, {"TAUс[i]", "tц[i]+TAUсв[i]"}}, {kT9, {"fс[i]", "1/TAUс[i]"}},
    };
    for (const auto& [section, pair] : formulas)
        SetFormula(store, section, pair.first, pair.second);
}

// The sample task of the initial data window: Nmax 125000, M = 10, 50, 10, 25.
inline HeadlessTask SampleTask(int principle = 1, int device = 1, int chipSet = 3)
{
    return SampleHeadlessTask(PrincipleOf(principle), DeviceOf(device), TechnologyOf(chipSet));
}

// A program state with the simple formulas and a calculation to run them.
struct EngineFixture : ::testing::Test {
    EngineFixture() { LoadSimpleFormulas(program.EditFormulas().formulas); }

    HeadlessOutcome Run(const HeadlessTask& task) { return RunHeadless(program, calc, task); }

    const std::string& Cell(int table, std::string_view column, int line) const
    {
        const ResultColumn* c = calc.Tab(table).Column(column);
        EXPECT_NE(c, nullptr) << column;
        static const std::string none = "<no column>";
        return c != nullptr ? c->Line(std::size_t(line)) : none;
    }
    double Value(int table, std::string_view column, int line) const
    {
        double v = 0;
        EXPECT_TRUE(TextToNumber(Cell(table, column, line), v)) << column << "[" << line << "] = "
                                                                << Cell(table, column, line);
        return v;
    }

    ProgramState program;
    Calculation calc;
};

}  // namespace prm::testing
