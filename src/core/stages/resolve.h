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

#include <string>
#include <string_view>

#include "core/state/calculation.h"
#include "core/state/programstate.h"

namespace prm {

struct ResolveResult {
    bool ok = false;
    std::string text;  // the value on success, a message for the user on failure
};

// `k`: the variant (1 ... 4, also the value of the index letter i); `rowOffset`: for Tab_1
// formulas the row within variant k, for the other tables TaskRow(k) - FirstRow(k).
ResolveResult ResolveFormula(std::string_view formula, int k, int rowOffset,
                             const ProgramState& program, Calculation& calc);

struct LevelIndex {
    int value = -1;    // 0 ... 4, or -1 on failure
    std::string text;  // the index text, or the message
};

// Reads the index that must follow at 1-based byte position `p` of `text`.
LevelIndex ParseLevelIndex(std::string_view text, std::size_t p, int k);

}  // namespace prm
