#pragma once
// How texts are written into the formats that leave the program (HTML, JSON, CSV) and how a
// CSV file is read back. Texts that reach these writers may come from outside (a task list, a
// file name), so every writer takes any bytes: broken UTF-8 comes out as U+FFFD and control
// characters never reach HTML or JSON raw.

#include <string>
#include <string_view>
#include <vector>

namespace prm {

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// The code point at byte `i` of `text`, moving `i` past it; a byte that starts no valid UTF-8
// sequence gives U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);

// Text for HTML content and attribute values: & < > " ' escaped; control characters other
// than tab and line breaks become U+FFFD.
std::string HtmlEscaped(std::string_view text);

// A JSON string literal, quotes included.
std::string JsonQuoted(std::string_view text);

// One field of a CSV line with `separator`. Number texts get "," as the decimal point (what a
// Russian spreadsheet reads as a number). A text that is not a number and begins with = + - @,
// a tab or a carriage return gets a leading apostrophe, so that a spreadsheet shows it instead
// of running it as a formula. Quoted when it holds the separator, a quote or a line break.
std::string CsvField(std::string_view text, char separator);
// Fields joined by `separator` and ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields, char separator);

// The byte order mark that tells a spreadsheet a CSV file is UTF-8.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

struct CsvRecord {
    int line = 0;  // 1-based line of the file where the record begins
    std::vector<std::string> fields;
};

// The records of a CSV text (without its byte order mark): fields split at `separator`,
// quoted fields may hold the separator, doubled quotes and line breaks; lines end with LF,
// CR LF or CR. A quote left open takes the rest of the text. Blank lines give no record.
std::vector<CsvRecord> ReadCsv(std::string_view text, char separator);

}  // namespace prm
