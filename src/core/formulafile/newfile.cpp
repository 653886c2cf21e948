#include "core/formulafile/newfile.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/files/filewrite.h"
#include "core/formulafile/readers.h"

// Generated at build time from data/prm.ini, so the template and the shipped file are one.
namespace prm::embedded {
extern const unsigned char DefaultFormulaFileBytes[];
extern const std::size_t DefaultFormulaFileSize;
}  // namespace prm::embedded

namespace prm {

const std::string& DefaultFormulaFileText()
{
    static const std::string text = [] {
        const std::string_view bytes(
            reinterpret_cast<const char*>(embedded::DefaultFormulaFileBytes),
            embedded::DefaultFormulaFileSize);
        std::string joined;
        for (const std::string& line : SplitLines(DecodeFormulaFileText(bytes))) {
            joined += line;
            joined += '\n';
        }
        return joined;
    }();
    return text;
}

NewFileResult WriteNewFormulaFile(const std::string& path)
{
    NewFileResult result;
    const FormulaFileLines lines = SplitLines(DefaultFormulaFileText());
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += EncodeWindows1251(line);
        bytes += "\r\n";
    }

    if (!WriteFileAtomically(path, bytes, result.error))
        return result;
    result.written = true;
    result.readBackEqual = ReadDecodedLines(path) == lines;
    return result;
}

}  // namespace prm
