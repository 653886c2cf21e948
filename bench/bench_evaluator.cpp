// The rewriting evaluator against muparser, a bytecode-compiling parser, on formula texts as
// the table stages hand them over (references already replaced by numbers). Each iteration
// parses and evaluates every text once; the figure to read is the time per text.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/evaluation/evaluator.h"

namespace {

struct Formula {
    const char* ours;     // our operator order ^ * / - +, "," as the point
    const char* muparser;  // the same value with standard precedence
};

// muparser groups a/b*c as (a/b)*c and a-b+c as (a-b)+c; its texts carry the parentheses
// that give our order's value.
const std::vector<Formula>& Formulas()
{
    static const std::vector<Formula> formulas = {
        {"2,5*125000^0,6/(1+0,75)-LG(3,2)*4", "2.5*125000^0.6/(1+0.75)-log10(3.2)*4"},
        {"(3*50^0,6+512-ABS(3*50^0,6-512))/2", "(3*50^0.6+512-abs(3*50^0.6-512))/2"},
        {"1-18,2056/(50*26,8)", "1-18.2056/(50*26.8)"},
        {"500*3/1-26,8+1E-9", "500*3/1-26.8+1E-9"},
        {"((5000*200/0,7)^0,5*1,5/1000+0,25*88^0,5)/2", "((5000*200/0.7)^0.5*1.5/1000+0.25*88^0.5)/2"},
        {"0,1*0,07*1,5*5^2*20/1000", "0.1*0.07*1.5*5^2*20/1000"},
        {"2*(7*(10^(0,6-0,5)-1)/(4^(0,6-0,5)-1))", "2*(7*(10^(0.6-0.5)-1)/(4^(0.6-0.5)-1))"},
        {"LN(125000)/LN(2)+ABS(3,5-12,25)*1,5", "ln(125000)/ln(2)+abs(3.5-12.25)*1.5"},
        {"1000/4*2,5+3", "1000/(4*2.5)+3"},
        {"(26,8*50-18,2056)/(500*3/1-26,8+1E-9)", "(26.8*50-18.2056)/(500*3/1-26.8+1E-9)"},
    };
    return formulas;
}

double OurValue(const char* text)
{
    prm::MathContext ctx;
    std::string result;
    double value = NAN;
    if (!prm::EvaluateExpression(text, result, ctx) || !prm::TextToNumber(result, value))
        return NAN;
    return value;
}

bool SameValues(benchmark::State& state)
{
    mu::Parser parser;
    for (const Formula& f : Formulas()) {
        parser.SetExpr(f.muparser);
        const double theirs = parser.Eval();
        const double ours = OurValue(f.ours);
        if (!(std::fabs(ours - theirs) <= 1e-12 * std::fabs(theirs))) {
            state.SkipWithError((std::string("different values for ") + f.ours).c_str());
            return false;
        }
    }
    return true;
}

void BM_EvaluateExpression(benchmark::State& state)
{
    if (!SameValues(state))
        return;
    prm::MathContext ctx;
    std::string result;
    for (auto _ : state) {
        for (const Formula& f : Formulas()) {
            ctx.errors.clear();
            ctx.flatValues.clear();  // measure the evaluation, not the values it remembers
            benchmark::DoNotOptimize(prm::EvaluateExpression(f.ours, result, ctx));
            benchmark::DoNotOptimize(result.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Formulas().size()));
}
BENCHMARK(BM_EvaluateExpression);

void BM_MuparserParseAndEval(benchmark::State& state)
{
    if (!SameValues(state))
        return;
    mu::Parser parser;
    for (auto _ : state) {
        for (const Formula& f : Formulas()) {
            parser.SetExpr(f.muparser);  // parsed again at the next Eval
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Formulas().size()));
}
BENCHMARK(BM_MuparserParseAndEval);

// A flat sum of n ones: the rewriting stays linear in the length of the text.
void BM_EvaluateLongSum(benchmark::State& state)
{
    std::string text = "1";
    for (std::int64_t i = 1; i < state.range(0); ++i)
        text += "+1";
    prm::MathContext ctx;
    std::string result;
    for (auto _ : state) {
        ctx.flatValues.clear();
        benchmark::DoNotOptimize(prm::EvaluateExpression(text, result, ctx));
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EvaluateLongSum)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Deeply nested groups: each ")" finds its group without a search.
void BM_EvaluateDeepNesting(benchmark::State& state)
{
    std::string text(static_cast<std::size_t>(state.range(0)), '(');
    text += "1+1";
    text.append(static_cast<std::size_t>(state.range(0)), ')');
    prm::MathContext ctx;
    std::string result;
    for (auto _ : state) {
        ctx.flatValues.clear();
        benchmark::DoNotOptimize(prm::EvaluateExpression(text, result, ctx));
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_EvaluateDeepNesting)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
