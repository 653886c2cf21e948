#include "cli/output.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/evaluation/numbertext.h"

namespace prm::cli {

void PrintLine(std::FILE* stream, std::string_view text)
{
    std::string line = VisibleText(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
}

void PrintLines(std::FILE* stream, std::string_view text)
{
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n");
        PrintLine(stream, text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1);
    }
}

void PrintAligned(const std::vector<std::vector<std::string>>& rows)
{
    auto width = [](std::string_view utf8) {
        std::size_t n = 0;
        for (char c : utf8)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], width(row[c]));
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += (c == 0 ? "" : "  ") + row[c];
            line.append(widths[c] - std::min(widths[c], width(row[c])), ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        PrintLine(line);
    }
}

ProgressLine::ProgressLine(std::string what) : what_(std::move(what)), shown_(::isatty(STDOUT_FILENO) != 0) {}

void ProgressLine::Update(std::size_t done, std::size_t total)
{
    if (!shown_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total && now - last_ < std::chrono::milliseconds(100))
        return;
    last_ = now;
    std::printf("\r%s %zu из %zu", what_.c_str(), done, total);
    std::fflush(stdout);
}

void ProgressLine::Clear()
{
    if (shown_)
        std::printf("\r\033[K");
}

void PrintCheckErrors(std::FILE* stream, const CheckReport& report)
{
    PrintLine(stream, "Обнаружены ошибки (" + std::to_string(report.CheckErrorCount) + ")");
    int number = 0;
    for (const std::string& message : report.CheckErrors)
        PrintLine(stream, std::to_string(++number) + ")  " + message);
}

}  // namespace prm::cli
