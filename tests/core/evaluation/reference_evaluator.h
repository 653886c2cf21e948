#pragma once
// The evaluator as its rules read, one rewriting step at a time on a whole std::string: the
// obvious, quadratic version kept as the reference that the production evaluator must match
// result for result and message for message.

#include <string>
#include <string_view>

#include "core/evaluation/evaluator.h"

namespace prm::reference {

bool EvaluateFlat(std::string_view text, std::string& result, MathContext& ctx);
bool EvaluateExpression(std::string_view text, std::string& result, MathContext& ctx);

}  // namespace prm::reference
