#pragma once
// The formula file's fixed schema: 11 sections, 84 keys, in the order that every reader,
// the check and the calculation rely on.

#include <array>
#include <string>
#include <vector>

namespace prm {

inline constexpr int SectionCount = 11;

struct SectionSchema {
    std::string name;
    std::vector<std::string> keys;  // plain keys in schema order, indexes already appended
};

const std::array<SectionSchema, SectionCount>& FormulaSchema();

// The two suffixes of a key's per-principle variants: X + "оп" (principle 1), X + "мп" (2).
inline constexpr const char* PrincipleSuffixOp = "оп";
inline constexpr const char* PrincipleSuffixMp = "мп";

}  // namespace prm
