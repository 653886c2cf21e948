#pragma once
// The three-phase check of the formula file, which also loads it into the FormulaStore:
// structure (sections and keys exactly once), values (present, numbers, indexes), and an
// evaluation test with random whole values in place of every parameter name.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "core/evaluation/evaluator.h"
#include "core/formulafile/formulastore.h"

namespace prm {

// Uniform whole numbers; the program seeds it from the clock, tests and prm-cli with a seed.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}
    static RandomSource FromClock();
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }

private:
    std::mt19937_64 engine_;
};

struct CheckReport {
    MessageList CheckErrors;
    int CheckErrorCount = 0;
};

// "prm.ini" in `directory`, joined with the platform's separator.
std::string FormulaFilePathIn(const std::string& directory);

// Runs the whole check of the file at `path`. True exactly when no error was found. A missing
// or empty file is the caller's case (FileSizeOf == 0): the check is not run then.
bool CheckFormulaFile(const std::string& path, FormulaStore& store, CheckReport& report,
                      RandomSource& random, MathContext& ctx);

// Replaces delimited occurrences of `name` (and of its indexed forms) in `text` by random
// whole numbers from low to high; returns the number of replacements.
int SubstituteRandomValues(std::string& text, std::string_view name, int high, int low,
                           RandomSource& random);

}  // namespace prm
