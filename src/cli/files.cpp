#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "core/formulafile/locations.h"

namespace prm::cli {

std::string FormulaFileToUse(const std::optional<std::string>& given, const std::string& programDir)
{
    if (given)
        return *given;
    const FoundFile file = FindProgramFile(FileFoldersFor(programDir), FormulaFileName);
    if (file.found())
        return file.path;
    std::fputs("prm-cli: файл формул prm.ini не найден; искал:\n", stderr);
    for (const std::string& path : file.searched)
        std::fprintf(stderr, "  %s\n", path.c_str());
    return file.searched.empty() ? std::string() : file.searched.front();
}

}  // namespace prm::cli
