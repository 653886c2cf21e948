#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/evaluation/evaluator.h"
#include "reference_evaluator.h"

namespace prm {
namespace {

// Texts from two sources: well-formed formulas with the numbers the rewriting writes back
// (signs, exponents, both points), and short soups of the characters whose neighbourhood
// rules decide what is an operator, a sign or part of a number.
class ExpressionSource {
public:
    explicit ExpressionSource(unsigned seed) : random_(seed) {}

    std::string Next() { return Pick(4) == 0 ? Soup() : Formula(3); }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string Number()
    {
        static const char* const kNumbers[] = {"0",     "1",      "2",     "3",    "10",   "0,5",   "2.5",
                                               "1E3",   "1e-3",   "2E+2",  ".5",   "5.",   "0,1",   "1E308",
                                               "1E-320", "7",     "123456789012345678", "0,000012", "9,99",
                                               "1.2.3", "4E",     "1,5E-7", "3"};
        std::string number = kNumbers[Pick(static_cast<int>(std::size(kNumbers)))];
        if (Pick(6) == 0)
            number.insert(0, Pick(2) == 0 ? "-" : "+");
        return number;
    }

    std::string Formula(int depth)
    {
        std::string text;
        const int terms = 1 + Pick(4);
        for (int i = 0; i < terms; ++i) {
            if (i == 0 && Pick(10) == 0)
                text += "+-"[Pick(2)];
            if (i > 0) {
                text += "^*/-+"[Pick(5)];
                if (Pick(8) == 0)
                    text += "-+"[Pick(2)];
                if (Pick(10) == 0)
                    text += ' ';
            }
            if (depth > 0 && Pick(4) == 0) {
                static const char* const kPrefixes[] = {"", "", "LG", "LN", "ABS", "-", "+", "("};
                text += kPrefixes[Pick(static_cast<int>(std::size(kPrefixes)))];
                text += '(' + Formula(depth - 1) + ')';
            } else {
                text += Number();
            }
        }
        return text;
    }

    std::string Soup()
    {
        static const char kAlphabet[] = "0123456789012345,.Ee+-*/^()  LGNABSx";
        std::string text;
        const int length = 1 + Pick(14);
        for (int i = 0; i < length; ++i)
            text += kAlphabet[Pick(static_cast<int>(sizeof kAlphabet - 1))];
        return text;
    }

    std::mt19937 random_;
};

struct Outcome {
    bool ok;
    std::string result;
    MessageList errors;
};

template <typename Fn>
Outcome RunEvaluator(Fn evaluate, const std::string& text, const char* decimalPoint)
{
    MathContext ctx;
    ctx.decimalPoint = decimalPoint;
    Outcome run{false, "untouched", {}};
    run.ok = evaluate(text, run.result, ctx);
    run.errors = ctx.errors;
    return run;
}

void ExpectSame(const Outcome& fast, const Outcome& simple, const std::string& text)
{
    EXPECT_EQ(fast.ok, simple.ok) << text;
    EXPECT_EQ(fast.result, simple.result) << text;
    EXPECT_EQ(fast.errors, simple.errors) << text;
}

TEST(EvaluatorDifferential, MatchesTheReferenceOnRandomTexts)
{
    ExpressionSource source(20240611);
    int succeeded = 0;
    for (int i = 0; i < 60000; ++i) {
        const std::string text = source.Next();
        const char* point = i % 2 == 0 ? "," : ".";
        const Outcome fast = RunEvaluator(
            [](std::string_view t, std::string& r, MathContext& c) { return EvaluateExpression(t, r, c); }, text, point);
        const Outcome simple = RunEvaluator(
            [](std::string_view t, std::string& r, MathContext& c) { return reference::EvaluateExpression(t, r, c); },
            text, point);
        ExpectSame(fast, simple, text);
        const Outcome fastFlat = RunEvaluator(
            [](std::string_view t, std::string& r, MathContext& c) { return EvaluateFlat(t, r, c); }, text, point);
        const Outcome simpleFlat = RunEvaluator(
            [](std::string_view t, std::string& r, MathContext& c) { return reference::EvaluateFlat(t, r, c); }, text,
            point);
        ExpectSame(fastFlat, simpleFlat, text);
        succeeded += fast.ok ? 1 : 0;
        if (HasFailure())
            break;
    }
    // The source must reach both outcomes in good measure to mean anything.
    EXPECT_GT(succeeded, 15000);
    EXPECT_LT(succeeded, 45000);
}

TEST(EvaluatorDifferential, MatchesTheReferenceOnShortFlatSoups)
{
    // Every short arrangement is likely here: signs after points, exponent marks before
    // operators, leading operators.
    std::mt19937 random(99);
    static const char kAlphabet[] = "0159.,E-+*^/-+";
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k)
            text += kAlphabet[random() % (sizeof kAlphabet - 1)];
        const Outcome fast = RunEvaluator(
            [](std::string_view t, std::string& r, MathContext& c) { return EvaluateFlat(t, r, c); }, text, ",");
        const Outcome simple = RunEvaluator(
            [](std::string_view t, std::string& r, MathContext& c) { return reference::EvaluateFlat(t, r, c); }, text,
            ",");
        ExpectSame(fast, simple, text);
        if (HasFailure())
            break;
    }
}

TEST(EvaluatorDifferential, MatchesTheReferenceOnLongChains)
{
    ExpressionSource source(7);
    for (int i = 0; i < 300; ++i) {
        std::string text = "-";
        for (int k = 0; k < 200; ++k)
            text += source.Next() + "+-*/^"[k % 5];
        text += "1";
        const Outcome fast = RunEvaluator(
            [](std::string_view t, std::string& r, MathContext& c) { return EvaluateExpression(t, r, c); }, text, ",");
        const Outcome simple = RunEvaluator(
            [](std::string_view t, std::string& r, MathContext& c) { return reference::EvaluateExpression(t, r, c); },
            text, ",");
        ExpectSame(fast, simple, text);
        if (HasFailure())
            break;
    }
}

}  // namespace
}  // namespace prm
