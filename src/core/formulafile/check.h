#pragma once
// The three-phase check of the formula file, which also loads it into the FormulaStore:
// structure (sections and keys exactly once), values (present, numbers, indexes), and an
// evaluation test with random whole values in place of every parameter name.

#include <array>
#include <cstdint>
#include <optional>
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

// A counted section name or key is overwritten with this text; a key never holds "=" and a
// section name never holds "]", so nothing read from a file can equal it.
inline constexpr std::string_view CountedMarker = "]=";

// Names that formulas may use although no key carries exactly that name.
inline constexpr std::array<std::string_view, 9> FamilyNames = {
    "Ээ", "Э", "Pблэ", "SLсв", "aтр", "r0Al", "C0", "TAUлэ", "Rвых"};

// A name is replaced by a random value only between two of these (or the ends of the text).
inline constexpr std::string_view SubstitutionDelimiters = " ()*+-/^";

inline constexpr int EvaluationAttempts = 6;
inline constexpr int RandomValueLow = 2;
inline constexpr int RandomValueHigh = 10;

struct CheckReport {
    MessageList CheckErrors;
    int CheckErrorCount = 0;
};

// "prm.ini" in `directory`, joined with the platform's separator.
std::string FormulaFilePathIn(const std::string& directory);

// Runs the whole check of the file at `path` and loads it into `store`. True exactly when no
// error was found. A missing or empty file (FileSizeOf == 0) is the caller's case, reported by
// its own message: the check then does not run, leaves `store` untouched, clears `report` and
// returns false. `ctx.errors` holds the messages of the last evaluation attempt afterwards.
bool CheckFormulaFile(const std::string& path, FormulaStore& store, CheckReport& report,
                      RandomSource& random, MathContext& ctx);

// The check as the program and prm-cli run it: random values from `seed`, or from the clock
// when there is none, and numbers written with `decimalPoint`.
bool RunFormulaCheck(const std::string& path, FormulaStore& store, CheckReport& report,
                     std::string_view decimalPoint, std::optional<std::uint64_t> seed = std::nullopt);

// The rules the check applies to one value of `section` (present, a number or indexes in order,
// then the evaluation test with random values for the names of `store`), for a formula that
// replaces the file's; `formula` has no blanks. The check's messages; none when it passes.
MessageList CheckFormulaValue(const FormulaStore& store, int section, const std::string& key,
                              const std::string& formula, RandomSource& random, MathContext& ctx);

// Replaces delimited occurrences of `name` (and of its indexed forms) in `text` by random
// whole numbers from low to high; returns the number of replacements.
int SubstituteRandomValues(std::string& text, std::string_view name, int high, int low,
                           RandomSource& random);

}  // namespace prm
