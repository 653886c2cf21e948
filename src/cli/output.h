#pragma once
// What prm-cli prints goes out with its length, and with control characters shown as \xNN:
// texts come from files and arguments, and a NUL byte would cut a line that printf writes.

#include <cstdio>
#include <string_view>

#include "core/formulafile/check.h"

namespace prm::cli {

// Writes `text` and a line feed to `stream`.
void PrintLine(std::FILE* stream, std::string_view text);
inline void PrintLine(std::string_view text) { PrintLine(stdout, text); }

// A text of the program's own, such as a message box's, whose line breaks (CR LF, CR or LF) are
// meant: one PrintLine a line.
void PrintLines(std::FILE* stream, std::string_view text);

// "Обнаружены ошибки (N)" and the numbered messages of a check that failed.
void PrintCheckErrors(std::FILE* stream, const CheckReport& report);

}  // namespace prm::cli
