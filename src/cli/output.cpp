#include "cli/output.h"

#include <string>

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

void PrintCheckErrors(std::FILE* stream, const CheckReport& report)
{
    PrintLine(stream, "Обнаружены ошибки (" + std::to_string(report.CheckErrorCount) + ")");
    int number = 0;
    for (const std::string& message : report.CheckErrors)
        PrintLine(stream, std::to_string(++number) + ")  " + message);
}

}  // namespace prm::cli
