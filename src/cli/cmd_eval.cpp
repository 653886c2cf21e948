#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "core/evaluation/evaluator.h"

namespace prm::cli {

namespace {

int Usage(const std::string& problem) { return UsageError("eval", problem); }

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
                return Usage("десятичный разделитель должен быть \",\" или \".\"");
            decimalPoint = args[++i];
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // Also an expression with a leading sign: it needs "--" before it.
            return Usage("неверный аргумент " + arg + " (выражение со знаком в начале пишется после --)");
        } else if (expression == nullptr) {
            expression = &arg;
            // After "--" a lone "-" is the expression "-" itself.
            fromInput = !optionsEnded && arg == "-";
        } else {
            return Usage("выражение одно; в выражении с пробелами возьмите его в кавычки");
        }
    }
    if (expression == nullptr)
        return Usage("нужно выражение");
    std::string input;
    if (fromInput) {
        if (!ReadStandardInput(input)) {
            std::fputs("prm-cli eval: не удалось прочитать стандартный ввод\n", stderr);
            return ExitUsage;
        }
        expression = &input;
    }

    MathContext ctx;
    ctx.decimalPoint = decimalPoint;
    std::string result;
    const bool ok = flat ? EvaluateFlat(*expression, result, ctx) : EvaluateExpression(*expression, result, ctx);
    if (ok) {
        PrintLine(result);
        return ExitDone;
    }
    for (const std::string& message : ctx.errors)
        PrintLine(message);
    return ExitErrors;
}

}  // namespace prm::cli
