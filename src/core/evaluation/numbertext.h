#pragma once
// Small text operations that every number in the program passes through: all values travel
// between computations and tables as decimal texts (UTF-8), so conversion and formatting rules
// here are part of the results.
//
// Positions are 1-based byte offsets into UTF-8 text, 0 meaning "not found". Every delimiter
// set, operator and number text is ASCII, and UTF-8 never puts an ASCII byte inside a
// multi-byte character, so a byte position is always the start of a whole character.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prm {

using MessageList = std::vector<std::string>;

// Size in bytes of the named file; 0 when it cannot be opened or read.
std::uintmax_t FileSizeOf(const std::string& path);

// Reads a decimal text: surrounding characters of code <= 32 are ignored, "," and "." both
// serve as the decimal point. On failure the value is left untouched and, when `report` is
// given, "Ошибка при переводе строки \"...\" в число" is appended to it.
bool TextToNumber(std::string_view text, double& value, MessageList* report = nullptr);

// Shortens a number text for display without rounding (callers use 5 and 10).
std::string TrimDecimals(std::string_view text, int significant, int maxFraction);

// First occurrence of `word` in `text` preceded by a character of `left` (or the start) and
// followed by one of `right` (or the end); 0 when there is none.
std::size_t WholeWordPos(std::string_view word, std::string_view text, std::string_view left,
                         std::string_view right);

std::string StripBlanks(std::string_view text);

// Deletes `length` bytes of `target` from 1-based `pos` and inserts `insert` there.
void ReplaceAt(std::string_view insert, std::string& target, std::size_t pos, std::size_t length);

// The general number format with `digits` significant digits (15 for values written back into
// texts, 18 for results of arithmetic, 10 in messages) and the given decimal separator.
std::string FormatGeneral(long double value, int digits, std::string_view decimalPoint);

}  // namespace prm
