#pragma once
// How compare, sweep and best take their output options and print their rows (the texts come
// from core/designspace/figurestable.h).

#include <optional>
#include <string>
#include <vector>

#include "core/designspace/figurestable.h"

namespace prm::cli {

enum class RowFormat { Text, Csv, Json };

// --format text|csv|json.
std::string ParseRowFormat(const std::optional<std::string>& name, RowFormat& format);
// --variant 1..4; the task's own variant 4 when not given.
std::string ParseVariant(const std::optional<std::string>& text, int& variant);
// --columns NAME,...; the default columns when none are given.
std::string ParseColumns(const std::optional<std::string>& names, std::vector<int>& columns);

// Prints the rows; `variant` (1 ... 4) is the layout variant whose values are shown, `textTitle`
// the lines above a text table.
void PrintFigureRows(RowFormat format, const std::vector<FigureRow>& rows, const std::vector<int>& columns,
                     int variant, const std::vector<std::string>& textTitle);

}  // namespace prm::cli
