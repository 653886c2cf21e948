#include "core/results/resulttables.h"

namespace prm {

namespace {

const std::string kNoLine;

const Cell kNoCell;

std::vector<CaptionPart> Parts(std::initializer_list<CaptionPartShape> shapes)
{
    std::vector<CaptionPart> parts;
    for (const CaptionPartShape& shape : shapes) {
        if (!shape.text.empty())
            parts.push_back({std::string(shape.text), shape.symbolFont});
    }
    return parts;
}

}  // namespace

std::string CaptionPart::DisplayText() const
{
    if (!symbolFont)
        return text;
    if (text == "е")
        return "Σ";
    if (text == "l")
        return "λ";
    if (text == "t")
        return "τ";
    if (text == "r")
        return "ρ";
    return text;
}

std::string DisplayText(const std::vector<CaptionPart>& parts)
{
    std::string text;
    for (const CaptionPart& part : parts)
        text += part.DisplayText();
    return text;
}

std::string ColumnCaption::Text() const
{
    return DisplayText(main) + DisplayText(subscript) + DisplayText(superscript);
}

const std::string& ResultColumn::Line(std::size_t n) const
{
    return n < lines.size() ? lines[n] : kNoLine;
}

std::string_view ResultColumn::Unit() const
{
    const std::size_t start = unitLabel.find_first_not_of(' ');
    return start == std::string::npos ? std::string_view() : std::string_view(unitLabel).substr(start);
}

const Cell& ResultColumn::CellAt(std::size_t n) const
{
    return n < cells.size() && n < lines.size() ? cells[n] : kNoCell;
}

void ResultColumn::Set(std::size_t n, std::string text, CellState state, const CellOrigin& origin)
{
    if (lines.size() <= n)
        Resize(n + 1);
    if (cells.size() < lines.size())
        cells.resize(lines.size());
    lines[n] = std::move(text);
    Cell& cell = cells[n];
    cell.state = state;
    cell.markedOnly = false;
    cell.origin = origin;
    cell.message.clear();
    cell.formulaValue.clear();
}

void ResultColumn::SetError(std::size_t n, const CellOrigin& origin, std::string message)
{
    Set(n, ErrorMark, CellState::Error, origin);
    cells[n].message = std::move(message);
}

void ResultColumn::SetEmpty(std::size_t n, const CellOrigin& origin) { Set(n, EmptyMark, CellState::Empty, origin); }

void ResultColumn::CopyFrom(std::size_t n, const ResultColumn& source, std::size_t sourceLine, const CellOrigin& origin)
{
    if (sourceLine == 0 || sourceLine >= source.lines.size()) {
        SetEmpty(n, origin);
        return;
    }
    const Cell& from = source.CellAt(sourceLine);
    // The source may be this column: read what is needed before the line is written.
    std::string text = source.lines[sourceLine];
    std::string message = from.message;
    const CellState state = CopiedState(from);
    Set(n, std::move(text), state, origin);
    cells[n].message = std::move(message);
}

void ResultColumn::MarkInapplicable(std::size_t n)
{
    if (n == 0 || n >= lines.size())
        return;
    if (cells.size() < lines.size())
        cells.resize(lines.size());
    cells[n].state = CellState::Inapplicable;
    cells[n].markedOnly = true;
}

void ResultColumn::Resize(std::size_t count)
{
    lines.resize(count < 1 ? 1 : count, EmptyMark);
    cells.resize(lines.size());
}

int ResultTable::Find(std::string_view name, int first, int last) const
{
    const int count = static_cast<int>(columns.size());
    if (last < 0 || last >= count)
        last = count - 1;
    for (int j = first < 0 ? 0 : first; j <= last; ++j) {
        if (columns[static_cast<std::size_t>(j)].Name() == name)
            return j;
    }
    return -1;
}

ResultColumn* ResultTable::Column(std::string_view name)
{
    const int j = Find(name);
    return j < 0 ? nullptr : &columns[static_cast<std::size_t>(j)];
}

const ResultColumn* ResultTable::Column(std::string_view name) const
{
    const int j = Find(name);
    return j < 0 ? nullptr : &columns[static_cast<std::size_t>(j)];
}

bool CreateResultTables(ResultTables& tables)
{
    // Every calculation starts from the same columns: they are put together once.
    static const ResultTables kCreated = [] {
        ResultTables created;
        for (int n = 1; n <= 9; ++n) {
            ResultTable& table = created.Tab(n);
            table.number = n;
            table.superscriptShift = n <= 4 ? 0.5 : 0.1;
            for (const ColumnShape& shape : TableShape(n)) {
                ResultColumn column;
                column.lines.emplace_back(shape.name);
                column.cells.resize(1);
                column.caption.main = Parts({shape.main[0], shape.main[1], shape.main[2]});
                column.caption.subscript = Parts({shape.subscript});
                column.caption.superscript = Parts({shape.superscript});
                column.unitLabel = std::string(shape.unit);
                table.columns.push_back(std::move(column));
            }
        }
        return created;
    }();
    tables = kCreated;
    return true;
}

void FreeResultTables(ResultTables& tables)
{
    for (ResultTable& table : tables.tables)
        table.columns.clear();
}


}  // namespace prm
