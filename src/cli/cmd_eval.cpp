#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "core/evaluation/evaluator.h"

namespace prm::cli {

namespace {

int Usage()
{
    std::fputs("usage: prm-cli eval [--flat] [--decimal-point ,|.] [--] EXPRESSION\n", stderr);
    return 2;
}

}  // namespace

int RunEval(const Args& args, const std::string&)
{
    bool flat = false;
    std::string decimalPoint = ",";
    const std::string* expression = nullptr;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--flat") {
            flat = true;
        } else if (!optionsEnded && arg == "--decimal-point") {
            if (i + 1 >= args.size() || (args[i + 1] != "," && args[i + 1] != "."))
                return Usage();
            decimalPoint = args[++i];
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // Also an expression with a leading sign: it needs "--" before it.
            return Usage();
        } else if (expression == nullptr) {
            expression = &arg;
        } else {
            return Usage();
        }
    }
    if (expression == nullptr)
        return Usage();

    MathContext ctx;
    ctx.decimalPoint = decimalPoint;
    std::string result;
    const bool ok = flat ? EvaluateFlat(*expression, result, ctx) : EvaluateExpression(*expression, result, ctx);
    if (ok) {
        PrintLine(result);
        return 0;
    }
    for (const std::string& message : ctx.errors)
        PrintLine(message);
    return 1;
}

}  // namespace prm::cli
