#pragma once
// What lives for the whole program run, owned by the main window or prm-cli and
// passed explicitly to whatever needs it.
//
//   FormulaSet     the checked formula file and the number format: made once, then only read,
//                  shared by every calculation of a run, on any thread (std::shared_ptr)
//   ProgramState   that set, and what the stages of one calculation write outside it: the
//                  task numbers, Table6ColumnCount, the board inputs
//
// Many calculations at once (core/batch/taskrunner.h) give each thread a ProgramState of its
// own over the one FormulaSet; StartNewTask makes it what a new program run would have.

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/formulafile/formulastore.h"

namespace prm {

// The numbers a new calculation starts from: the last valid input of the initial data stage.
struct CalcNumbers {
    int Nmax = 0;
    int M0 = 0;
    int M1 = 0;
    int M2 = 0;
    int M3 = 0;
    int M4 = 0;
};

// Which names a formula text mentions at all: the special names, and the result columns numbered
// 0 ... 101 through Tab_1 ... Tab_9 in ascending order.
struct ResolvePlan {
    std::bitset<8> specialNames;
    std::vector<std::uint8_t> columns;
};

struct FormulaSet {
    FormulaStore formulas;
    int CheckErrorCount = 0;
    std::string formulaFilePath;  // the file the last check read; "" when none or an empty one
    std::string decimalPoint = ",";  // of the numbers the calculations write
};

class ProgramState {
public:
    ProgramState() : formulaSet_(std::make_shared<FormulaSet>()) {}

    const FormulaSet& Set() const { return *formulaSet_; }
    const FormulaStore& formulas() const { return formulaSet_->formulas; }
    const std::string& decimalPoint() const { return formulaSet_->decimalPoint; }
    int CheckErrorCount() const { return formulaSet_->CheckErrorCount; }

    // The set to change (a check loads into it): this state's own copy once the set has been
    // shared, so that calculations reading it never see it change. The reference holds until the
    // set is shared again.
    FormulaSet& EditFormulas();
    // The set for calculations that run beside this one.
    std::shared_ptr<const FormulaSet> SharedFormulas() const { return formulaSet_; }
    void UseFormulas(std::shared_ptr<const FormulaSet> set);

    // Becomes what a new program run has over `set`: no task numbers, no board inputs, nothing
    // an earlier task wrote. Only the plans derived from formula texts stay.
    void StartNewTask(std::shared_ptr<const FormulaSet> set);

    CalcNumbers numbers;
    int Table6ColumnCount = 1;
    int TraceCountBetweenHoles = 2;
    double MinHolePitch = 1.25;

    // Derived from formula texts alone, so that resolving a formula looks only for the names it
    // mentions; kept across calculations, safe to clear at any time. One thread's own.
    mutable std::unordered_map<std::string, ResolvePlan> resolvePlans;

private:
    explicit ProgramState(std::shared_ptr<FormulaSet> set) : formulaSet_(std::move(set)) {}

    // Never null; const once shared (use_count above 1).
    std::shared_ptr<FormulaSet> formulaSet_;
};

}  // namespace prm
