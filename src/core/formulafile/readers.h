#pragma once
// The four readers of the formula file. The file is Windows-1251 on disk (a valid UTF-8 file
// is accepted too); everything these readers return is UTF-8.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/formulafile/formulastore.h"

namespace prm {

using FormulaFileLines = std::vector<std::string>;

// Decodes the bytes of a formula file: UTF-8 when they are valid UTF-8, else Windows-1251.
std::string DecodeFormulaFileText(std::string_view bytes);
// Encodes UTF-8 text as Windows-1251; characters without a code become '?'.
std::string EncodeWindows1251(std::string_view utf8);

// Splits text at CR LF, CR or LF; a line end at the very end adds no empty line.
FormulaFileLines SplitLines(std::string_view text);
// The decoded lines of a file exactly as written; a missing or unreadable file gives none.
FormulaFileLines ReadDecodedLines(const std::string& path);

// The file's lines without leading characters of code 32 or less, and without empty and
// comment lines (first character ";" or "'").
FormulaFileLines LoadFormulaFileLines(const std::string& path);
// The same for lines read already; `numbers`, when given, receives the 0-based position in
// `lines` of each line kept.
FormulaFileLines StripCommentLines(const FormulaFileLines& lines, std::vector<std::size_t>* numbers);
std::vector<std::string> ReadSectionNames(const std::string& path);
// The section names of lines LoadFormulaFileLines gave, for a reader that has them already.
std::vector<std::string> SectionNamesOf(const FormulaFileLines& loadedLines);
int CollectSectionKeys(const FormulaFileLines& lines, std::string_view section,
                       std::vector<std::string>& out);
std::string ReadKeyValue(const FormulaFileLines& lines, const std::string& path,
                         std::string_view section, std::string_view key, std::string_view fallback);
// The position in `lines` of the line ReadKeyValue reads `key` from, or lines.size().
std::size_t FindKeyValueLine(const FormulaFileLines& lines, std::string_view section, std::string_view key);
// ReadKeyValue without the test that the file at `path` is present and not empty, for a caller
// that has made it once for many keys.
std::string ReadKeyValueFromLines(const FormulaFileLines& lines, std::string_view section,
                                  std::string_view key, std::string_view fallback);

// The key lines of one section, found in one pass, for a reader of many keys: the check
// looks up every key of the file twice, and a search of the section per key was a tenth of
// prm-cli's start. It refers to `lines`, which must outlive it unchanged.
class SectionKeyLines {
public:
    SectionKeyLines(const FormulaFileLines& lines, std::string_view section);
    // What FindKeyValueLine(lines, section, key) gives.
    std::size_t Find(std::string_view key) const;

private:
    std::vector<std::pair<std::string_view, std::size_t>> keys_;  // by key, then line
    std::size_t none_ = 0;
};

// The value on line `n` of `lines` (a key line), or `fallback` when `n` is no line or the value
// is blank: ReadKeyValueFromLines once its line is found.
std::string ReadKeyValueAt(const FormulaFileLines& lines, std::size_t n, std::string_view fallback);

// Where the value of `key` stands in the file and what the file says of it: `raw` the file's
// lines as written, `lines` and `numbers` what StripCommentLines made of them. The comment is
// the comment lines right above the key line and the text after its ";"; a key whose `sibling`
// (its other principle's key) stands right above it shares the comment above that line.
FormulaSource KeySource(const FormulaFileLines& raw, const FormulaFileLines& lines,
                        const std::vector<std::size_t>& numbers, std::string_view section, std::string_view key,
                        std::string_view sibling);
// KeySource once the key's line `n` in `lines` is found.
FormulaSource KeySourceAt(const FormulaFileLines& raw, const FormulaFileLines& lines,
                          const std::vector<std::size_t>& numbers, std::size_t n, std::string_view key,
                          std::string_view sibling);

}  // namespace prm
