#include "cli/figuresoutput.h"

#include <cstdio>

#include "cli/output.h"
#include "cli/taskoptions.h"

namespace prm::cli {

std::string ParseRowFormat(const std::optional<std::string>& name, RowFormat& format)
{
    if (!name || *name == "text")
        format = RowFormat::Text;
    else if (*name == "csv")
        format = RowFormat::Csv;
    else if (*name == "json")
        format = RowFormat::Json;
    else
        return "неизвестный формат " + *name + " (text, csv или json)";
    return {};
}

std::string ParseVariant(const std::optional<std::string>& text, int& variant)
{
    variant = 4;
    if (!text)
        return {};
    if (text->size() != 1 || (*text)[0] < '1' || (*text)[0] > '4')
        return "--variant: вариант компоновки от 1 до 4";
    variant = (*text)[0] - '0';
    return {};
}

std::string ParseColumns(const std::optional<std::string>& names, std::vector<int>& columns)
{
    if (!names) {
        columns = DefaultFigureColumns();
        return {};
    }
    columns.clear();
    for (const std::string& name : SplitList(*names, ',')) {
        const int index = FigureColumnIndex(name);
        if (index < 0) {
            std::string known;
            for (const FigureColumn& column : FigureColumns())
                known += (known.empty() ? "" : " ") + column.name;
            return "нет столбца " + name + "; есть: " + known;
        }
        columns.push_back(index);
    }
    return {};
}

void PrintFigureRows(RowFormat format, const std::vector<FigureRow>& rows, const std::vector<int>& columns,
                     int variant, const std::vector<std::string>& textTitle)
{
    std::string bytes;
    switch (format) {
    case RowFormat::Json:
        bytes = FiguresJson(rows, columns, variant);
        break;
    case RowFormat::Csv:
        bytes = FiguresCsv(rows, columns, variant);
        break;
    case RowFormat::Text:
        for (const std::string& line : textTitle)
            PrintLine(line);
        PrintAligned(FigureTable(rows, columns, variant, false));
        return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace prm::cli
