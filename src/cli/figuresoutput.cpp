#include "cli/figuresoutput.h"

#include <cstdio>

#include "cli/output.h"
#include "cli/taskoptions.h"
#include "core/evaluation/numbertext.h"
#include "core/input/calcinput.h"
#include "core/report/textformats.h"

namespace prm::cli {

namespace {

std::vector<std::string> CombinationCells(const Combination& c)
{
    return {PrincipleName(c.principle), DevKindName(c.device), ChipSetName(c.chipSet)};
}

std::string Split(const TaskFigures& f)
{
    std::string text;
    for (int m : f.m)
        text += (text.empty() ? "" : "x") + std::to_string(m);
    return text;
}

std::vector<std::string> InputCells(const TaskFigures& f)
{
    return {f.realNmax > 0 ? std::to_string(f.realNmax) : std::string(), f.realNmax > 0 ? Split(f) : std::string(),
            f.a4, f.traces, f.holePitch};
}

const std::vector<std::string>& InputHeadings()
{
    static const std::vector<std::string> headings{"Nmax", "M0xM1xM2xM3xM4", "a4, мм", "Трасс между отв.",
                                                   "Шаг отв., мм"};
    return headings;
}

std::string JsonText(const std::string& text) { return text.empty() ? "null" : JsonQuoted(text); }

std::string JsonRow(const FigureRow& row, const std::vector<int>& columns, int variant)
{
    const TaskFigures& f = *row.figures;
    std::string json = "{";
    for (const RowField& field : row.leading)
        json += JsonQuoted(field.jsonKey) + ": " + field.json + ", ";
    const Combination& c = row.combination;
    json += "\"combination\": {\"principle\": " + std::to_string(c.principle) + ", \"device\": " + std::to_string(c.device)
            + ", \"chipset\": " + std::to_string(c.chipSet) + ", \"name\": " + JsonQuoted(CombinationName(c)) + "}, ";
    json += "\"inputs\": {\"nmax\": " + std::to_string(f.nmax) + ", \"real_nmax\": " + std::to_string(f.realNmax)
            + ", \"m\": [";
    for (std::size_t i = 0; i < f.m.size(); ++i)
        json += (i == 0 ? "" : ", ") + std::to_string(f.m[i]);
    json += "], \"a4\": " + JsonText(f.a4) + ", \"traces\": " + JsonText(f.traces)
            + ", \"hole_pitch\": " + JsonText(f.holePitch) + "}, ";
    json += "\"variant\": " + std::to_string(variant) + ", \"values\": {";
    for (std::size_t k = 0; k < columns.size(); ++k) {
        json += (k == 0 ? "" : ", ") + JsonQuoted(FigureColumns()[std::size_t(columns[k])].name) + ": "
                + JsonText(f.values[k][std::size_t(variant - 1)]);
    }
    json += "}";
    if (f.Failed())
        json += ", \"error\": " + JsonQuoted(f.error.empty() ? "ошибка" : f.error);
    return json + "}";
}

}  // namespace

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

std::string ColumnHeading(int column)
{
    const FigureColumn& c = FigureColumns()[std::size_t(column)];
    return c.unit.empty() ? c.name : c.name + ", " + c.unit;
}

std::string ShownValue(const std::string& text) { return text.empty() ? "—" : TrimDecimals(text, 5, 10); }

std::string JsonNumber(double value) { return FormatGeneral(value, 15, "."); }

void PrintFigureRows(RowFormat format, const std::vector<FigureRow>& rows, const std::vector<int>& columns,
                     int variant, const std::vector<std::string>& textTitle)
{
    if (format == RowFormat::Json) {
        std::string json = "{\"rows\": [";
        for (std::size_t r = 0; r < rows.size(); ++r)
            json += std::string(r == 0 ? "\n  " : ",\n  ") + JsonRow(rows[r], columns, variant);
        json += "\n]}\n";
        std::fputs(json.c_str(), stdout);
        return;
    }
    std::vector<std::string> header;
    if (!rows.empty()) {
        for (const RowField& field : rows.front().leading)
            header.push_back(field.heading);
    }
    for (const char* name : {"Принцип", "Устройство", "Схемотехника"})
        header.push_back(name);
    header.insert(header.end(), InputHeadings().begin(), InputHeadings().end());
    for (int column : columns)
        header.push_back(ColumnHeading(column));
    header.push_back(format == RowFormat::Csv ? "Ошибка" : "");
    std::vector<std::vector<std::string>> table{header};
    for (const FigureRow& row : rows) {
        const TaskFigures& f = *row.figures;
        std::vector<std::string> cells;
        for (const RowField& field : row.leading)
            cells.push_back(format == RowFormat::Text ? ShownValue(field.text) : field.text);
        for (std::string& cell : CombinationCells(row.combination))
            cells.push_back(std::move(cell));
        for (std::string cell : InputCells(f))
            cells.push_back(format == RowFormat::Text ? ShownValue(cell) : cell);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::string& value = f.values[k][std::size_t(variant - 1)];
            if (format == RowFormat::Csv)
                cells.push_back(value);
            else
                cells.push_back(ShownValue(value) + (k < row.best.size() && row.best[k] ? "*" : ""));
        }
        cells.push_back(f.Failed() ? (format == RowFormat::Text ? "ошибка: " : "") + f.error : std::string());
        table.push_back(std::move(cells));
    }
    if (format == RowFormat::Csv) {
        std::string csv(Utf8Bom);
        for (const auto& line : table)
            csv += CsvLine(line, ';');
        std::fwrite(csv.data(), 1, csv.size(), stdout);
        return;
    }
    for (const std::string& line : textTitle)
        PrintLine(line);
    PrintAligned(table);
}

}  // namespace prm::cli
