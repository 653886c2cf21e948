#include "core/report/explanationtext.h"

#include "core/report/textformats.h"

namespace prm {

namespace {

std::string ColumnName(const Calculation& calc, int table, int column)
{
    if (table < 1 || table > TableCount || column < 0)
        return {};
    const ResultTable& tab = calc.Tab(table);
    return std::size_t(column) < tab.columns.size() ? tab.columns[std::size_t(column)].Name() : std::string();
}

// Where a reference was read, in words.
std::string ReferenceSource(const TracedReference& r, const Calculation& calc)
{
    const std::string name = ColumnName(calc, r.table, r.column);
    if (r.table == 0)
        return "ввод на этапе таблиц 6 и 7";
    if (r.line == 0 && r.lines > 0)
        return "сумма " + CellAddressText(r.table, name, 1) + "..." + std::to_string(r.lines);
    if (r.line == 0)
        return "уровень 0: связей нет";
    return CellAddressText(r.table, name, r.line);
}

std::string Joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::string Heading(const CellExplanation& e)
{
    std::string heading = CellAddressText(e.table, e.name, e.line);
    const std::string caption = CaptionText(e.caption);
    if (!caption.empty())
        heading += " — " + caption;
    if (!e.unit.empty())
        heading += ", " + e.unit;
    return heading;
}

std::string JsonNumberOrNull(int n, bool present) { return present ? std::to_string(n) : "null"; }

std::string JsonStrings(const std::vector<std::string>& items)
{
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        json += (i == 0 ? "" : ", ") + JsonQuoted(items[i]);
    return json + "]";
}

}  // namespace

const char* StateText(CellState state)
{
    switch (state) {
    case CellState::Empty:
        return "пусто";
    case CellState::Value:
        return "значение";
    case CellState::Error:
        return "ошибка";
    case CellState::Inapplicable:
        return "не применяется";
    case CellState::Input:
        return "введено";
    case CellState::Task:
        return "задание";
    }
    return "";
}

std::string CellAddressText(int table, const std::string& name, int line)
{
    return "Tab_" + std::to_string(table) + ":" + name + ":" + std::to_string(line);
}

std::string ReferenceLine(const TracedReference& reference, const Calculation& calc)
{
    return reference.text + " = " + reference.value + " (" + ReferenceSource(reference, calc) + ")";
}

std::vector<std::string> ExplanationLines(const CellExplanation& e, const Calculation& calc)
{
    std::vector<std::string> lines;
    lines.push_back(Heading(e));
    if (!e.rowLabel.empty())
        lines.push_back("Строка: " + e.rowLabel);
    lines.push_back(std::string("Состояние: ") + StateText(e.state) + "; значение: " + e.value);
    lines.push_back("Откуда: " + e.originText);
    if (e.origin.kind == OriginKind::Copy && e.sourceTable > 0)
        lines.push_back("Источник: " + CellAddressText(e.sourceTable, e.sourceName, e.sourceLine));
    if (!e.key.empty())
        lines.push_back("Формула в файле: " + e.key + e.principleVariant + " = " + e.written);
    if (!e.comment.empty()) {
        const std::vector<std::string> comment = SplitLines(e.comment);
        lines.push_back("Комментарий файла: " + comment.front());
        for (std::size_t i = 1; i < comment.size(); ++i)
            lines.push_back("  " + comment[i]);
    }
    if (!e.stageFormula.empty())
        lines.push_back("Этап вычисляет: " + e.stageFormula);
    if (!e.references.empty()) {
        lines.push_back("Ссылки:");
        for (const TracedReference& r : e.references)
            lines.push_back("  " + ReferenceLine(r, calc));
    }
    if (!e.resolved.empty())
        lines.push_back("После подстановки: " + e.resolved);
    if (!e.steps.empty()) {
        lines.push_back("Шаги вычисления:");
        for (std::size_t i = 0; i < e.steps.size(); ++i)
            lines.push_back("  " + std::to_string(i + 1) + ")  " + e.steps[i]);
    }
    if (!e.message.empty())
        lines.push_back("Ошибка: " + e.message);
    for (const std::string& note : e.notes)
        lines.push_back("Примечание: " + note);
    return lines;
}

std::string ExplanationJson(const CellExplanation& e, const Calculation& calc)
{
    const CellOrigin& origin = e.origin;
    std::string json = "{\"table\": " + std::to_string(e.table) + ", \"name\": " + JsonQuoted(e.name)
                       + ", \"line\": " + std::to_string(e.line)
                       + ", \"variant\": " + JsonNumberOrNull(e.variant, e.variant > 0)
                       + ", \"level\": " + std::to_string(e.level) + ", \"row\": " + JsonQuoted(e.rowLabel)
                       + ", \"caption\": " + JsonQuoted(CaptionText(e.caption)) + ", \"unit\": " + JsonQuoted(e.unit)
                       + ", \"state\": " + JsonQuoted(StateName(e.state)) + ", \"value\": " + JsonQuoted(e.value);

    json += ", \"origin\": {\"kind\": " + (origin.kind == OriginKind::None ? std::string("null")
                                                                          : JsonQuoted(OriginKindName(origin.kind)));
    json += ", \"text\": " + JsonQuoted(e.originText);
    if (!e.key.empty()) {
        json += ", \"section\": " + JsonQuoted(e.sectionName) + ", \"key\": " + JsonQuoted(e.key)
                + ", \"principle_variant\": "
                + (e.principleVariant.empty() ? std::string("null") : JsonQuoted(e.principleVariant))
                + ", \"file_line\": " + JsonNumberOrNull(e.fileLine, e.fileLine > 0)
                + ", \"formula\": " + JsonQuoted(e.written) + ", \"stage_formula\": "
                + (e.stageFormula.empty() ? std::string("null") : JsonQuoted(e.stageFormula));
    }
    if (origin.kind == OriginKind::Copy)
        json += ", \"table\": " + std::to_string(e.sourceTable) + ", \"name\": " + JsonQuoted(e.sourceName)
                + ", \"line\": " + std::to_string(e.sourceLine);
    if (!e.field.empty())
        json += ", \"field\": " + JsonQuoted(e.field);
    json += "}";

    json += ", \"comment\": " + JsonQuoted(e.comment) + ", \"resolved\": " + JsonQuoted(e.resolved)
            + ", \"steps\": " + JsonStrings(e.steps) + ", \"references\": [";
    for (std::size_t i = 0; i < e.references.size(); ++i) {
        const TracedReference& r = e.references[i];
        json += std::string(i == 0 ? "" : ", ") + "{\"text\": " + JsonQuoted(r.text)
                + ", \"table\": " + JsonNumberOrNull(r.table, r.table > 0)
                + ", \"name\": " + JsonQuoted(r.table > 0 ? ColumnName(calc, r.table, r.column) : r.text)
                + ", \"line\": " + JsonNumberOrNull(r.line, r.table > 0) + ", \"value\": " + JsonQuoted(r.value);
        if (r.lines > 0)
            json += ", \"sum_of_lines\": " + std::to_string(r.lines);
        json += "}";
    }
    json += "], \"message\": " + (e.message.empty() ? std::string("null") : JsonQuoted(e.message))
            + ", \"notes\": " + JsonStrings(e.notes) + "}";
    return json;
}

std::string TypesetCaptionHtml(const ColumnCaption& caption)
{
    auto parts = [](const std::vector<CaptionPart>& list) {
        std::string text;
        for (const CaptionPart& part : list)
            text += HtmlEscaped(part.DisplayText());
        return text;
    };
    auto index = [](const char* tag, const std::string& text) {
        return std::string("<") + tag + "><span style=\"color:#0000ff\"><b><i>" + text + "</i></b></span></" + tag + ">";
    };
    std::string html = "<span class=\"cap\">" + parts(caption.main);
    if (!caption.subscript.empty())
        html += index("sub", parts(caption.subscript));
    if (!caption.superscript.empty())
        html += index("sup", parts(caption.superscript));
    return html + "</span>";
}

std::string CellAnchor(int table, int column, int line)
{
    return "cell-" + std::to_string(table) + "-" + std::to_string(column) + "-" + std::to_string(line);
}

std::string ExplanationHtml(const CellExplanation& e, const Calculation& calc)
{
    auto row = [](const std::string& label, const std::string& html) {
        return "<tr><th>" + HtmlEscaped(label) + "</th><td>" + html + "</td></tr>\n";
    };
    auto code = [](const std::string& text) { return "<code>" + HtmlEscaped(text) + "</code>"; };
    std::string heading = HtmlEscaped(CellAddressText(e.table, e.name, e.line));
    if (!e.caption.Empty())
        heading += " — " + TypesetCaptionHtml(e.caption);
    if (!e.unit.empty())
        heading += ", " + HtmlEscaped(e.unit);
    std::string html = "<div class=\"explanation\" id=\"" + CellAnchor(e.table, e.column, e.line) + "\">\n<h3><a name=\""
                       + CellAnchor(e.table, e.column, e.line) + "\"></a>" + heading + "</h3>\n<table class=\"explain\">\n";
    if (!e.rowLabel.empty())
        html += row("Строка", HtmlEscaped(e.rowLabel));
    html += row("Значение", HtmlEscaped(std::string(StateText(e.state)) + ": " + e.value));
    html += row("Откуда", HtmlEscaped(e.originText));
    if (e.origin.kind == OriginKind::Copy && e.sourceTable > 0) {
        const ResultTable& source = calc.Tab(e.sourceTable);
        const int column = source.Find(e.sourceName);
        html += row("Источник", "<a href=\"#" + CellAnchor(e.sourceTable, column, e.sourceLine) + "\">"
                                    + HtmlEscaped(CellAddressText(e.sourceTable, e.sourceName, e.sourceLine)) + "</a>");
    }
    if (!e.key.empty())
        html += row("Формула в файле", code(e.key + e.principleVariant + " = " + e.written));
    if (!e.comment.empty()) {
        std::string comment;
        for (const std::string& line : SplitLines(e.comment))
            comment += (comment.empty() ? "" : "<br>") + HtmlEscaped(line);
        html += row("Комментарий файла", comment);
    }
    if (!e.stageFormula.empty())
        html += row("Этап вычисляет", code(e.stageFormula));
    if (!e.references.empty()) {
        std::vector<std::string> references;
        for (const TracedReference& r : e.references) {
            std::string item = code(r.text + " = " + r.value);
            if (r.table > 0 && r.line > 0)
                item += " (<a href=\"#" + CellAnchor(r.table, r.column, r.line) + "\">"
                        + HtmlEscaped(ReferenceSource(r, calc)) + "</a>)";
            else
                item += " (" + HtmlEscaped(ReferenceSource(r, calc)) + ")";
            references.push_back(item);
        }
        html += row("Ссылки", Joined(references, "<br>"));
    }
    if (!e.resolved.empty())
        html += row("После подстановки", code(e.resolved));
    if (!e.steps.empty()) {
        std::string steps = "<ol>";
        for (const std::string& step : e.steps)
            steps += "<li>" + code(step) + "</li>";
        html += row("Шаги вычисления", steps + "</ol>");
    }
    if (!e.message.empty())
        html += row("Ошибка", HtmlEscaped(e.message));
    for (const std::string& note : e.notes)
        html += row("Примечание", HtmlEscaped(note));
    return html + "</table>\n</div>\n";
}

}  // namespace prm
