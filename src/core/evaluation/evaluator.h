#pragma once
// The expression evaluator rewrites text; it builds no tree.
//
//   formula text (references already replaced by numbers)
//     -> EvaluateExpression: innermost "( ... )" group first, functions LG/LN/ABS,
//        each group replaced by the text of its value
//     -> EvaluateFlat: operators in the fixed order ^ * / - + (so a/b*c is a/(b*c) and a
//        sign binds tighter than ^), each step replacing "a op b" by the text of its value
//     -> result text
//
// Because every intermediate value goes back into the text, the number format is part of the
// result. Failures never throw: they append Russian messages to MathContext::errors.

#include <string>
#include <string_view>

#include "core/evaluation/numbertext.h"

namespace prm {

// What one evaluation needs besides its text: the separator that writers use and the list of
// messages (MathErrors). Callers that want the messages of one evaluation clear `errors` first.
struct MathContext {
    std::string decimalPoint = ",";
    MessageList errors;
};

bool EvaluateFlat(std::string_view text, std::string& result, MathContext& ctx);
bool EvaluateExpression(std::string_view text, std::string& result, MathContext& ctx);

}  // namespace prm
