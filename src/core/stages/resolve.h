#pragma once
// Parameter references in formulas: a formula names special quantities ("Nmax", "M[i]max",
// ...) and values of the result tables ("N[i-1]", "Lкр", "TAUсв[i]"). ResolveFormula replaces
// them, for one layout variant k and one row, by value texts in a fixed order of phases and
// evaluates what is left.
//
//   phase 1: special names        "M[i]max", "Nmax", "Ээi", "SiSLсвкэ[i]", the board settings
//   phase 2: table references     Tab_1 ... Tab_9 in this order, columns in index order
//   phase 3: EvaluateExpression   (MathErrors cleared just before)
//
// A name counts only where it starts the text or follows a blank, "(" or an operator, and ends
// where the table's right delimiters allow; so a bracketed "N[i]" comes from Tab_1 while a
// bare "N" comes from Tab_2.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/calculation.h"
#include "core/state/programstate.h"

namespace prm {

struct ResolveResult {
    bool ok = false;
    std::string text;  // the value on success, a message for the user on failure
};

// A reference that resolution replaced by a value.
struct TracedReference {
    std::string text;    // as written: "N[i-1]", "Nmax", "Lкр"
    int table = 0;       // 1 ... 9; 0 for a setting of the program run
    int column = -1;     // in that table
    int line = 0;        // 0 for the sum of a column's lines (then `lines` of them)
    int lines = 0;
    std::string value;   // what went into the text
};

// What an explanation asks of a resolution: the references replaced, the text the evaluator
// received, and the evaluator's steps (MathContext::trace).
struct ResolveTrace {
    std::vector<TracedReference> references;
    std::string resolved;
    std::vector<std::string> steps;
    // The value a cell held when the formula was evaluated, where it is not the table's text
    // now (a value the stage converted or replaced afterwards), or nullptr for the table's.
    std::function<const std::string*(int table, int column, int line)> valueAt;
};

// `k`: the variant (1 ... 4, also the value of the index letter i); `rowOffset`: for Tab_1
// formulas the row within variant k, for the other tables TaskRow(k) - FirstRow(k).
ResolveResult ResolveFormula(std::string_view formula, int k, int rowOffset,
                             const ProgramState& program, Calculation& calc);
// The same with the evaluation's context given, and traced when `trace` is set.
ResolveResult ResolveFormula(std::string_view formula, int k, int rowOffset, const ProgramState& program,
                             const Calculation& calc, MathContext& math, ResolveTrace* trace);

struct LevelIndex {
    int value = -1;    // 0 ... 4, or -1 on failure
    std::string text;  // the index text, or the message
};

// Reads the index that must follow at 1-based byte position `p` of `text`.
LevelIndex ParseLevelIndex(std::string_view text, std::size_t p, int k);

}  // namespace prm
