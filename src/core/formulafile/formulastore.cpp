#include "core/formulafile/formulastore.h"

namespace prm {

FormulaStore::FormulaStore()
{
    const auto& schema = FormulaSchema();
    for (int j = 0; j < SectionCount; ++j) {
        const SectionSchema& section = schema[j];
        auto& keys = SectionKeyList[j];
        auto& formulas = SectionFormulaList[j];
        keys.reserve(1 + 3 * section.keys.size());
        formulas.reserve(1 + 3 * section.keys.size());
        keys.push_back(section.name);
        formulas.push_back(section.name);
        for (const std::string& key : section.keys) {
            // The suffixed names only arrive with the first loaded check; until then no
            // calculation can start, so "0" is never read as a formula.
            for (int copy = 0; copy < 3; ++copy) {
                keys.push_back(key);
                formulas.push_back("0");
            }
        }
    }
}

const FormulaSource& FormulaStore::Source(int section, std::size_t line) const
{
    static const FormulaSource none;
    const auto& sources = SectionSources[std::size_t(section)];
    if (line >= sources.size())
        return none;
    if (line == 0 || !sources[line].key.empty())
        return sources[line];
    return sources[line - (line - 1) % 3];
}

const std::string* FormulaStore::Formula(int section, std::string_view key, Principle principle) const
{
    if (section < 0 || section >= SectionCount || principle == Principle::None)
        return nullptr;
    const auto& keys = SectionKeyList[section];
    for (std::size_t s = 1; s + 2 < keys.size(); s += 3) {
        if (keys[s] == key)
            return &SectionFormulaList[section][s + std::size_t(PrincipleLine(principle))];
    }
    return nullptr;
}

int FormulaStore::SectionIndexOf(std::string_view name)
{
    const auto& schema = FormulaSchema();
    for (int j = 0; j < SectionCount; ++j) {
        if (schema[j].name == name)
            return j;
    }
    return -1;
}

}  // namespace prm
