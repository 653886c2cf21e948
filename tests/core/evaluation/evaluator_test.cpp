#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/evaluation/evaluator.h"

namespace prm {
namespace {

struct Outcome {
    bool ok = false;
    std::string result;
    MessageList errors;
};

Outcome Expression(std::string_view text, const char* decimalPoint = ",")
{
    MathContext ctx;
    ctx.decimalPoint = decimalPoint;
    Outcome out;
    out.result = "untouched";
    out.ok = EvaluateExpression(text, out.result, ctx);
    out.errors = ctx.errors;
    return out;
}

Outcome Flat(std::string_view text)
{
    MathContext ctx;
    Outcome out;
    out.result = "untouched";
    out.ok = EvaluateFlat(text, out.result, ctx);
    out.errors = ctx.errors;
    return out;
}

struct Case {
    const char* text;
    const char* result;
};

struct FailureCase {
    const char* text;
    std::vector<std::string> errors;
};

TEST(EvaluateExpression, FollowsTheOperatorOrderAndSignRules)
{
    const Case cases[] = {
        {"2+3*4", "14"},       {"(2+3)*4", "20"},     {"8/4*2", "1"},        {"8/4/2", "1"},
        {"10-4-3", "3"},       {"2^3^2", "64"},       {"2-5+1", "-2"},       {"-5-2", "-7"},
        {"+5-2", "3"},         {"5--2", "7"},         {"2*-3", "-6"},        {"-2^2", "4"},
        {"2-3^2", "-7"},       {"(-2)^3", "-8"},      {"2^-1", "0,5"},       {"3E2+1", "301"},
        {"3*-2^2", "12"},      {"1E-5-2", "-1,99998999999999993"}, {"1/3", "0,333333333333333315"},
        {"(1/3)*3", "1"},      {"2 + 3", "5"},        {"((2))", "2"},        {"0,1+0.2", "0,300000000000000044"},
        {"10^15", "1000000000000000"}, {"10^16", "10000000000000000"}, {"10^18", "1E18"}, {"2^0,5", "1,41421356237309515"},
        {"0^0", "1"},          {"0^2", "0"},          {"(-2)^-2", "0,25"},   {"(-1)^3E9", "1"},
        {"(-1)^3000000001", "-1"}, {"1e-400*5", "0"},  {"1E308*1,5", "1,50000000000000002E308"},
        {"2.5*125000^0.6/(1+0.75)-LG(3.2)*4", "1631,21172839861038"},
        // A leading "+" before a negative operand stays in the text beside the last value.
        {"+-5+1", "-4"},       {"+(0-3)*2+1", "-5"},  {"+(0-3)*2", "-6"},    {"+(0-3)-2", "-5"},
        {"+(0-3)^3", "-27"},   {"2*(+(1-4)*2+1)", "-10"},
    };
    for (const auto& c : cases) {
        const Outcome out = Expression(c.text);
        EXPECT_TRUE(out.ok) << c.text;
        EXPECT_EQ(out.result, c.result) << c.text;
        EXPECT_TRUE(out.errors.empty()) << c.text;
    }
}

TEST(EvaluateExpression, AppliesFunctionsToTheirGroups)
{
    const Case cases[] = {
        {"LG(100)", "2"},           {"ABS(2-5)", "3"},          {"LN(1)", "0"},
        {"2*ABS(-3)", "6"},         {"LG(LG(1E10))", "1"},      {"ABS(-0,5)+1", "1,5"},
        {"LN(2)", "0,693147180559945"}, {"LG(2)*3", "0,903089986991942872"}, {"ABS((2-5))", "3"},
    };
    for (const auto& c : cases) {
        const Outcome out = Expression(c.text);
        EXPECT_TRUE(out.ok) << c.text;
        EXPECT_EQ(out.result, c.result) << c.text;
    }
    EXPECT_EQ(Expression("LN(2)", ".").result, "0.693147180559945");
}

TEST(EvaluateExpression, FailsWithTheMessageOfTheFirstFault)
{
    const FailureCase cases[] = {
        {"LN(0)", {"Нельзя вычислить LN от неположительного числа 0"}},
        {"LG(-2,5)", {"Нельзя вычислить LG от неположительного числа -2,5"}},
        {"LG(0)", {"Нельзя вычислить LG от неположительного числа 0"}},
        {"LG(-1/3)", {"Нельзя вычислить LG от неположительного числа -0,3333333333"}},
        {"5/(3-3)", {"Делить на ноль нельзя"}},
        {"(-8)^(1/3)", {"Основание степени <0, а показатель степени нецелый"}},
        {"2*x", {"Вместо цифры обнаружен символ 'x'"}},
        {"2*ж", {"Вместо цифры обнаружен символ 'ж'"}},
        {"LG(2*Мсв)", {"Вместо цифры обнаружен символ 'М'"}},
        {"(2+3", {"Количества левых \"(\" и правых \")\" скобок не равны"}},
        {"2*()", {"Найдены пустые скобки ( )"}},
        {"   ", {"Ошибка при расстановке скобок"}},
        {"LG(2-)", {"Невычисляемый аргумент '(2-)'"}},
        {"3*(2-)", {"Невычисляемое выражение '(2-)'"}},
        {"2-", {"Невычисляемое выражение '2-'"}},
        {")2(", {"Невычисляемое выражение ')'"}},
        {"2)+(3", {"Вместо цифры обнаружен символ '('"}},
        {"1.2.3+1", {"Невычисляемое выражение '1.2.3+1'"}},
    };
    for (const auto& c : cases) {
        const Outcome out = Expression(c.text);
        EXPECT_FALSE(out.ok) << c.text;
        EXPECT_EQ(out.result, "untouched") << c.text;
        EXPECT_EQ(out.errors, c.errors) << c.text;
    }
    const Outcome empty = Expression("");
    EXPECT_FALSE(empty.ok);
    EXPECT_TRUE(empty.errors.empty());
}

TEST(EvaluateExpression, RefusesResultsADoubleCannotHold)
{
    const FailureCase cases[] = {
        {"1E308*10", {kOverflowMessage}},
        {"10^400", {kOverflowMessage}},
        {"0^-1", {kZeroNegativePowerMessage}},
        {"0^(-0,5)", {kZeroNegativePowerMessage}},
        {"1E400", {"Число слишком велико: '1E400'"}},
        {"2+1,5e+999", {"Число слишком велико: '1,5e+999'"}},
        {"LG(1E400)", {"Число слишком велико: '1E400'"}},
        {"1,7976931348623157E308*1", {kOverflowMessage}},  // its 15-digit text would read as infinity
        {"(-2)^3E9", {kOverflowMessage}},
    };
    for (const auto& c : cases) {
        const Outcome out = Expression(c.text);
        EXPECT_FALSE(out.ok) << c.text;
        EXPECT_EQ(out.errors, c.errors) << c.text;
    }
    EXPECT_EQ(Expression("1E300/1E-300").errors, MessageList{kOverflowMessage});
}

TEST(EvaluateExpression, RefusesAFunctionArgumentThatIsNoNumber)
{
    // The flat text "1.2.3" has no operator and comes back unchanged, but it is no argument.
    EXPECT_EQ(Expression("LG(1.2.3)").errors, MessageList{"Невычисляемый аргумент '(1.2.3)'"});
    EXPECT_EQ(Expression("LN(5)+LG(1.2.3)").errors, MessageList{"Невычисляемый аргумент '(1.2.3)'"});
}

TEST(EvaluateExpression, RefusesTextsWhoseOperatorsWereNotAllReduced)
{
    // "." after an operator keeps that operator from qualifying; the value of the rest alone
    // would be wrong.
    EXPECT_EQ(Expression("1+2*.5").errors, MessageList{"Невычисляемое выражение '1+2*.5'"});
    EXPECT_EQ(Expression("2*3-.5").errors, MessageList{"Невычисляемое выражение '2*3-.5'"});
    EXPECT_EQ(Expression("5.-3*2").errors, MessageList{"Невычисляемое выражение '5.-3*2'"});
    // A leading minus sign that the reduction never reached: "-(-5)+1" is rewritten to "--4" and
    // "-+5+1" to "-6" with the value 6; either value alone would be wrong.
    EXPECT_EQ(Expression("-(-5)+1").errors, MessageList{"Невычисляемое выражение '--5+1'"});
    EXPECT_EQ(Expression("-+5+1").errors, MessageList{"Невычисляемое выражение '-+5+1'"});
    EXPECT_EQ(Expression("+-(0-5)+1").errors, MessageList{"Невычисляемое выражение '+--5+1'"});
    // Without any qualifying operator the text itself is the result, as with a flat text.
    EXPECT_EQ(Expression("2*.5").result, "2*.5");
}

TEST(EvaluateExpression, NeverLetsAnInfinityOrNanOut)
{
    for (const char* text : {"1E308+1E308", "1E308*1E308-1E308*1E308", "(1E200*1E200)/(1E200*1E200)", "2^1E10",
                             "0,5^-1E10", "1E-200^-2", "ABS(-1,7976931348623157E308)"}) {
        const Outcome out = Expression(text);
        EXPECT_FALSE(out.ok) << text;
        EXPECT_EQ(out.errors, MessageList{kOverflowMessage}) << text;
    }
}

TEST(EvaluateFlat, ReturnsTextsWithoutOperatorsUnchanged)
{
    const Case cases[] = {
        {"5", "5"},         {"0,1", "0,1"},       {"-0,1", "-0,100000000000000006"}, {"1.2.3", "1.2.3"},
        {"2*.5", "2*.5"},   {"(2+3)", "5"},       {"( 7 )", "7"},                    {"1e-3", "1e-3"},
        {"+5", "5"},        {"-5E-3", "-0,0050000000000000001"},  {"(1", "1"},                       {"E", "E"},
    };
    for (const auto& c : cases) {
        const Outcome out = Flat(c.text);
        EXPECT_TRUE(out.ok) << c.text;
        EXPECT_EQ(out.result, c.result) << c.text;
    }
    for (const char* text : {"", "()", "(", " ", "2-", "--5"}) {
        const Outcome out = Flat(text);
        EXPECT_FALSE(out.ok) << text;
        EXPECT_TRUE(out.errors.empty()) << text;
        EXPECT_EQ(out.result, "untouched") << text;
    }
    EXPECT_EQ(Flat("(2*(3))").errors, MessageList{"Вместо цифры обнаружен символ '('"});
}

TEST(EvaluateExpression, AddsMessagesOnlyToAnEmptyList)
{
    MathContext ctx;
    ctx.errors.push_back("earlier");
    std::string result;
    EXPECT_FALSE(EvaluateExpression("3*(2-)", result, ctx));
    EXPECT_EQ(ctx.errors, MessageList{"earlier"});
    EXPECT_FALSE(EvaluateExpression("5/0", result, ctx));
    EXPECT_EQ(ctx.errors, (MessageList{"earlier", "Делить на ноль нельзя"}));
}

TEST(EvaluateExpression, HandlesHugeInputs)
{
    const std::size_t depth = 100000;
    std::string nested(depth, '(');
    nested += "1+1";
    nested.append(depth, ')');
    EXPECT_EQ(Expression(nested).result, "2");

    std::string functions;
    for (int i = 0; i < 100000; ++i)
        functions += "ABS(";
    functions += "-3";
    functions.append(100000, ')');
    EXPECT_EQ(Expression(functions).result, "3");

    // 10 MB, five million additions.
    std::string sum(9'999'999, '+');
    for (std::size_t i = 0; i < sum.size(); i += 2)
        sum[i] = '1';
    EXPECT_EQ(Expression(sum).result, "5000000");

    std::string product = "1";
    for (int i = 0; i < 200000; ++i)
        product += "*1,0001";
    product += "/2-1";
    const Outcome out = Expression(product);
    EXPECT_TRUE(out.ok);
}

}  // namespace
}  // namespace prm

namespace prm {
namespace {

// The trace: the expression, the text after each step, the value; the text a failure met last.
TEST(EvaluatorTrace, ShowsEachRewritingAsAWholeText)
{
    struct TraceCase {
        const char* text;
        std::vector<std::string> steps;
    };
    const TraceCase cases[] = {
        {"7", {"7"}},
        {"2+3*4", {"2+3*4", "2+12", "14"}},
        {" (2+3) * 4", {"(2+3)*4", "5*4", "20"}},
        {"1/(2*(1+1))", {"1/(2*(1+1))", "1/(2*2)", "1/4", "0,25"}},
        {"LG(10*10)+1", {"LG(10*10)+1", "LG(100)+1", "2+1", "3"}},
        // The group's own value keeps its 18 digits, as the evaluation goes on with them.
        {"(1/3)*3", {"(1/3)*3", "0,333333333333333315*3", "1"}},
        {"10-4-3", {"10-4-3", "6-3", "3"}},
        {"-2^2", {"-2^2", "4"}},
        {"2*(3-3)+5/(1-1)", {"2*(3-3)+5/(1-1)", "2*0+5/(1-1)", "2*0+5/0", "0+5/0"}},
        {"LN(2-2)", {"LN(2-2)", "LN(0)"}},
    };
    for (const TraceCase& c : cases) {
        MathContext ctx;
        std::vector<std::string> steps;
        ctx.trace = &steps;
        std::string value;
        const bool ok = EvaluateExpression(c.text, value, ctx);
        EXPECT_EQ(steps, c.steps) << c.text;
        if (!ok)
            continue;
        // Every step is a text the evaluator gives the same value for.
        for (const std::string& step : steps) {
            MathContext again;
            std::string stepValue;
            EXPECT_TRUE(EvaluateExpression(step, stepValue, again)) << step;
            EXPECT_EQ(stepValue, value) << c.text << " at " << step;
        }
    }
}

TEST(EvaluatorTrace, TracingChangesNeitherValueNorMessages)
{
    for (const char* text : {"(1/3)*3+LG(7)", "2*x", "5/(3-3)", "(2+3", "ABS(-4)^0,5"}) {
        MathContext plain;
        MathContext traced;
        std::vector<std::string> steps;
        traced.trace = &steps;
        std::string a = "untouched";
        std::string b = "untouched";
        EXPECT_EQ(EvaluateExpression(text, a, plain), EvaluateExpression(text, b, traced)) << text;
        EXPECT_EQ(a, b) << text;
        EXPECT_EQ(plain.errors, traced.errors) << text;
    }
}

}  // namespace
}  // namespace prm
