#pragma once
// The formula file's fixed schema: 11 sections, 84 keys, in the order that every reader,
// the check and the calculation rely on.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace prm {

inline constexpr int SectionCount = 11;

struct SectionSchema {
    std::string name;
    std::vector<std::string> keys;  // plain keys in schema order, indexes already appended
};

const std::array<SectionSchema, SectionCount>& FormulaSchema();

// Line s of the triplet of `key` in the lists of `section` (the n-th key: 3n - 2), 0 for a key
// the section does not have.
int KeyLine(int section, std::string_view key);

// The two suffixes of a key's per-principle variants: X + "оп" (principle 1), X + "мп" (2).
inline constexpr const char* PrincipleSuffixOp = "оп";
inline constexpr const char* PrincipleSuffixMp = "мп";

}  // namespace prm
