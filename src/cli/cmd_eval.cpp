#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "core/evaluation/evaluator.h"

namespace prm::cli {

namespace {

int Usage()
{
    std::fputs("usage: prm-cli eval [--flat] [--decimal-point ,|.] [--] EXPRESSION\n"
               "       prm-cli eval [--flat] [--decimal-point ,|.] -    (the expression from standard input)\n",
               stderr);
    return 2;
}

// All of standard input, without the line end that closes its last line, so that an expression
// can be longer than one command-line argument may be.
bool ReadStandardInput(std::string& text)
{
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        text.append(buffer, n);
    if (std::ferror(stdin))
        return false;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return true;
}

}  // namespace

int RunEval(const Args& args, const std::string&)
{
    bool flat = false;
    std::string decimalPoint = ",";
    const std::string* expression = nullptr;
    bool fromInput = false;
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
            // After "--" a lone "-" is the expression "-" itself.
            fromInput = !optionsEnded && arg == "-";
        } else {
            return Usage();
        }
    }
    if (expression == nullptr)
        return Usage();
    std::string input;
    if (fromInput) {
        if (!ReadStandardInput(input)) {
            std::fputs("prm-cli eval: не удалось прочитать стандартный ввод\n", stderr);
            return 2;
        }
        expression = &input;
    }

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
