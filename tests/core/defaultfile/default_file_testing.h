#pragma once
// What the tests of the default formula file data/prm.ini share: the file loaded once by a check
// that must pass, whole calculations of a task over it, and reading their numbers.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "core/evaluation/evaluator.h"
#include "core/evaluation/numbertext.h"
#include "core/formulafile/check.h"
#include "core/stages/headless.h"
#include "core/stages/tablestages.h"

namespace prm::defaultfile {

inline const std::string& DefaultFilePath()
{
    static const std::string path = std::string(PRM_SOURCE_DIR) + "/data/prm.ini";
    return path;
}

inline const FormulaStore& LoadedStore()
{
    static const FormulaStore store = [] {
        FormulaStore loaded;
        CheckReport report;
        MathContext ctx;
        RandomSource random(1);
        CheckFormulaFile(DefaultFilePath(), loaded, report, random, ctx);
        return loaded;
    }();
    return store;
}

// The default file with one formula replaced (for both principles), as a teacher edits it.
inline FormulaStore WithFormula(std::size_t section, std::string_view key, const std::string& formula)
{
    FormulaStore store = LoadedStore();
    auto& keys = store.SectionKeyList[section];
    auto& formulas = store.SectionFormulaList[section];
    bool found = false;
    for (std::size_t s = 1; s + 2 < keys.size(); s += 3) {
        if (keys[s] == key) {
            formulas[s] = formulas[s + 1] = formulas[s + 2] = formula;
            found = true;
        }
    }
    EXPECT_TRUE(found) << key;
    return store;
}

inline double Number(const Calculation& calc, int table, std::string_view column, int line)
{
    const ResultColumn* c = calc.Tab(table).Column(column);
    double value = NAN;
    EXPECT_TRUE(c != nullptr && TextToNumber(c->Line(std::size_t(line)), value))
        << "Tab_" << table << " " << column << " line " << line;
    return value;
}

inline HeadlessTask Task(const std::string& nmax, std::array<std::string, 4> m, int principle, int device,
                         int chipSet)
{
    HeadlessTask task;
    task.nmax = nmax;
    task.m = std::move(m);
    task.principle = PrincipleOf(principle);
    task.device = DeviceOf(device);
    task.chipSet = TechnologyOf(chipSet);
    if (device == 3) {
        task.traces = "2";
        task.holePitch = "1,25";
    }
    return task;
}

// A whole calculation of the task with the pitch a4 over the default file, which must complete.
inline void CalculateWhole(HeadlessTask task, const std::string& a4, Calculation& calc)
{
    task.a4 = a4;
    ProgramState program;
    program.EditFormulas().formulas = LoadedStore();
    ASSERT_EQ(RunHeadless(program, calc, task).status, HeadlessOutcome::Status::Completed);
}

// The task up to Table 3, where the chip's size and pins are known and the pitch a4 is not yet
// asked for.
inline void SizeTheChip(const HeadlessTask& task, double& chipSize, double& chipPins)
{
    HeadlessTask first = task;
    first.lastStage = StageTab3;
    first.a4.reset();
    ProgramState program;
    program.EditFormulas().formulas = LoadedStore();
    Calculation sizing;
    ASSERT_EQ(RunHeadless(program, sizing, first).status, HeadlessOutcome::Status::Stopped);
    chipSize = Number(sizing, 2, "Lкр", sizing.ChipRow());
    chipPins = Number(sizing, 3, "K", sizing.ChipRow());
}

}  // namespace prm::defaultfile
