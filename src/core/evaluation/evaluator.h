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

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/evaluation/numbertext.h"

namespace prm {

// Values of flat texts by their text, looked up by a string_view without a copy.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using FlatValues = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// What one evaluation needs besides its text: the separator that writers use and the list of
// messages (MathErrors). Callers that want the messages of one evaluation clear `errors` first.
struct MathContext {
    std::string decimalPoint = ",";
    MessageList errors;

    // The values EvaluateExpression found for flat texts (groups and what is left of a formula)
    // with this context: a calculation meets the same constant groups in every row. Only
    // successful evaluations are kept, which change nothing else, so the values may be dropped
    // at any time; they are kept for the decimal point `flatValuesPoint`.
    FlatValues flatValues;
    std::string flatValuesPoint;

    // When set, EvaluateExpression writes here, whole, every text it rewrites the expression
    // into: the expression first (blanks removed), then the text after each step (a group
    // evaluated innermost first, operator by operator, and replaced by its value), the value
    // last; when it fails, the last text is the one it failed on. These are the evaluator's own
    // steps, so evaluating any of them again gives the same value. Tracing skips the remembered
    // values, so that every step is taken; without it the evaluation costs nothing more.
    std::vector<std::string>* trace = nullptr;
};

// A text without inner parentheses (one enclosing pair is allowed). Without any operator
// occurrence the text comes back as it is, even when it is no number; otherwise the value with
// 18 significant digits. On failure `result` is left untouched.
bool EvaluateFlat(std::string_view text, std::string& result, MathContext& ctx);

// A whole formula after reference resolution. On failure `result` is left untouched.
bool EvaluateExpression(std::string_view text, std::string& result, MathContext& ctx);

// Failures the arithmetic would otherwise let through as infinities or undefined values.
inline constexpr const char* kOverflowMessage = "Переполнение: результат операции слишком велик";
inline constexpr const char* kZeroNegativePowerMessage = "Ноль нельзя возводить в отрицательную степень";

// Building blocks of the rewriting, shared with the straightforward reference implementation
// the tests compare against.
enum class EvaluatorFunction { Lg, Ln, Abs };

// The character check of a flat text (blanks already removed) and the refusal of a number
// literal too large for a double; appends the message and returns false on the first fault.
bool CheckFlatText(std::string_view text, MessageList& errors);

// One step "a op b" in extended precision, stored as a double; appends the message of a
// failing step (division by zero, negative base with a fractional exponent, 0 to a negative
// power, overflow).
bool ApplyOperator(char op, double a, double b, double& value, MessageList& errors);

// LG, LN or ABS of `x` in place.
bool ApplyFunction(EvaluatorFunction function, double& x, std::string_view decimalPoint, MessageList& errors);

// The first of LG, LN, ABS that occurs anywhere in `window` (the four characters before a group).
bool FindFunction(std::string_view window, EvaluatorFunction& function, std::size_t& nameLength);

}  // namespace prm
