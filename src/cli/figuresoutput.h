#pragma once
// How compare, sweep and best print their rows: a text table (numbers shortened as the grids
// show them, the best value of a column marked with "*"), CSV as the reports write it (UTF-8
// with a byte order mark, ";", "," as the decimal point), or JSON with one object per row:
// the combination, the inputs used, the values by column name (as calc --format json names
// the columns, full texts) and "error" where the row failed.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "core/designspace/figures.h"

namespace prm::cli {

enum class RowFormat { Text, Csv, Json };

// --format text|csv|json.
std::string ParseRowFormat(const std::optional<std::string>& name, RowFormat& format);
// --columns NAME,...; the default columns when none are given.
std::string ParseColumns(const std::optional<std::string>& names, std::vector<int>& columns);

// "Lкр, мм".
std::string ColumnHeading(int column);
// A value as a grid shows it, "—" where there is none.
std::string ShownValue(const std::string& text);

// The leading fields of a row (a point, a rank) for the three formats.
struct RowField {
    std::string heading;  // for text and CSV
    std::string text;
    std::string jsonKey;
    std::string json;  // a JSON value
};

struct FigureRow {
    std::vector<RowField> leading;
    Combination combination;
    const TaskFigures* figures = nullptr;
    std::vector<bool> best;  // per column: the best value of its column (text only)
};

// Prints the rows; `variant` (1 ... 4) is the layout variant whose values are shown.
void PrintFigureRows(RowFormat format, const std::vector<FigureRow>& rows, const std::vector<int>& columns,
                     int variant, const std::vector<std::string>& textTitle);

std::string JsonNumber(double value);

}  // namespace prm::cli
