#pragma once
// One formula of the checked file replaced for a run only ("SECTION:KEY=FORMULA", prm-cli's
// --set, and the sweep of a number of the file): the file on disk stays as it is. The formula is
// judged by the rules the check applies to a value of the file, so a run never computes with a
// formula the check would refuse.
//
// KEY is a plain key of the schema (its formula for both principles) or one of its variants
// X + "оп", X + "мп" (that principle's formula only).

#include <string>
#include <string_view>

#include "core/evaluation/evaluator.h"
#include "core/formulafile/check.h"
#include "core/formulafile/formulastore.h"

namespace prm {

struct FormulaOverride {
    std::string section;
    std::string key;
    std::string formula;
};

// Reads "SECTION:KEY=FORMULA" (blanks around the parts are dropped, inside the formula too, as
// the check does). "" on success, else what is wrong, in Russian.
std::string ParseFormulaOverride(std::string_view text, FormulaOverride& out);

// Where the formula of `key` (plain or a variant) of `section` lives in a store: the section's
// index and the lines of SectionFormulaList to write; section -1 when there is none.
struct FormulaPlace {
    int section = -1;
    std::size_t first = 0;  // line s of the key's triplet, or the variant's own line
    std::size_t last = 0;
};
FormulaPlace FindFormula(const FormulaStore& store, std::string_view section, std::string_view key);

// Checks the formula and, when it passes, puts it into `store`. The check's messages (an unknown
// section or key in the check's own words); none when the formula was put in.
MessageList ApplyFormulaOverride(FormulaStore& store, const FormulaOverride& change, RandomSource& random,
                                 MathContext& ctx);

}  // namespace prm
