#pragma once
// What prm-cli prints goes out with its length, and with control characters shown as \xNN:
// texts come from files and arguments, and a NUL byte would cut a line that printf writes.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/formulafile/check.h"

namespace prm::cli {

// Writes `text` and a line feed to `stream`.
void PrintLine(std::FILE* stream, std::string_view text);
inline void PrintLine(std::string_view text) { PrintLine(stdout, text); }

// A text of the program's own, such as a message box's, whose line breaks (CR LF, CR or LF) are
// meant: one PrintLine a line.
void PrintLines(std::FILE* stream, std::string_view text);

// Rows of cells in columns as wide as their widest cell (counted in characters), two blanks
// apart, one line a row.
void PrintAligned(const std::vector<std::vector<std::string>>& rows);

// "задача 12 из 30" on a terminal, at most ten times a second; nothing when stdout is a file.
class ProgressLine {
public:
    explicit ProgressLine(std::string what);
    void Update(std::size_t done, std::size_t total);
    void Clear();

private:
    std::string what_;
    bool shown_;
    std::chrono::steady_clock::time_point last_{};
};

// "Обнаружены ошибки (N)" and the numbered messages of a check that failed.
void PrintCheckErrors(std::FILE* stream, const CheckReport& report);

}  // namespace prm::cli
