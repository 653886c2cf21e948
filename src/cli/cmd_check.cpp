#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "core/evaluation/numbertext.h"
#include "core/formulafile/check.h"
#include "core/formulafile/formulastore.h"

namespace prm::cli {

namespace {

std::optional<std::uint64_t> ParseSeed(const std::string& text)
{
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return seed;
}

}  // namespace

int RunCheck(const Args& args, const std::string& programDir)
{
    std::optional<std::string> file;
    std::optional<std::uint64_t> seed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--seed" && i + 1 < args.size() && !seed) {
            seed = ParseSeed(args[++i]);
            if (!seed)
                return UsageError("check", "--seed: целое число от 0");
        } else if (!arg.empty() && arg[0] != '-' && !file) {
            file = arg;
        } else {
            return UsageError("check", "неверный аргумент " + arg);
        }
    }

    const std::string path = FormulaFileToUse(file, programDir);
    if (FileSizeOf(path) == 0) {
        std::puts("файл не найден или пустой");
        return ExitUsage;
    }

    FormulaStore store;
    CheckReport report;
    if (RunFormulaCheck(path, store, report, MathContext{}.decimalPoint, seed)) {
        std::puts("ошибок не обнаружено.");
        return ExitDone;
    }
    PrintCheckErrors(stdout, report);
    return ExitErrors;
}

}  // namespace prm::cli
