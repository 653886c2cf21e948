#pragma once
// The explanation of a cell (core/stages/explain.h) as the student reads it: plain text for
// prm-cli and the program's panel, JSON for programs, an HTML block for the report's appendix.

#include <string>
#include <vector>

#include "core/stages/explain.h"

namespace prm {

// "значение", "ошибка", "пусто", "не применяется", "введено", "задание".
const char* StateText(CellState state);
// "Tab_9:tц:2", the address prm-cli takes.
std::string CellAddressText(int table, const std::string& name, int line);

// A reference as a line: "N[i] = 125000 (Tab_1:N:5)".
std::string ReferenceLine(const TracedReference& reference, const Calculation& calc);

// The whole explanation, one text per line, headed by the cell's address and caption.
std::vector<std::string> ExplanationLines(const CellExplanation& explanation, const Calculation& calc);

// One JSON object: table, name, line, variant, level, row, caption, unit, state, value, origin
// (kind and, by kind, section, key, principle_variant, file_line, formula, stage_formula;
// table, name, line; field; rule), comment, resolved, steps, references (text, table, name,
// line, value), message, notes.
std::string ExplanationJson(const CellExplanation& explanation, const Calculation& calc);

// The explanation as an HTML block with the id CellAnchor(...), its references linked to the
// cells they name: for the report's appendix.
std::string ExplanationHtml(const CellExplanation& explanation, const Calculation& calc);
// "cell-T-C-L": where a cell's explanation stands in a document, and what links to it name.
std::string CellAnchor(int table, int column, int line);
// The caption with its subscript and superscript (blue, bold, italic) as HTML.
std::string TypesetCaptionHtml(const ColumnCaption& caption);

}  // namespace prm
