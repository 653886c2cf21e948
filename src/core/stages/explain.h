#pragma once
// Where a result comes from, for one cell, on demand: the calculation itself records only each
// cell's state and origin (core/results/cells.h); an explanation evaluates the cell's formula
// again with the evaluator's trace on, against the tables as the stage read them.
//
//   cell (table, column, line) -> its Cell: state, origin
//     formula: the key, its formula as the file writes it with the file's line and comment,
//              the stage's rewriting, ResolveFormula traced (each reference replaced: where it
//              was read and its value; the text the evaluator received; each of its steps)
//     copy:    the source cell;   input, task: the field;   stage: the stage's rule
//
// The steps are the evaluator's own: evaluating any of them again gives the cell's value. Should
// a value the formula read have changed since (a formula that reads a cell computed after it),
// the explanation says so.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/stages/resolve.h"
#include "core/state/calculation.h"
#include "core/state/programstate.h"

namespace prm {

struct CellExplanation {
    int table = 0;
    int column = 0;
    int line = 0;
    std::string name;  // the column's parameter name
    ColumnCaption caption;
    std::string unit;  // without the leading blanks
    // What the line stands for: the layout variant (Tab_1: of the row's level; Tab_7, Tab_8: of
    // the level the element is computed at), the level of a Tab_1 row, a Tab_7 or Tab_8 element.
    int variant = 0;
    int level = 0;
    std::string rowLabel;  // "вариант 3", "уровень 2, M2 = 50", "Кристалл БИС"

    CellState state = CellState::Empty;
    std::string value;
    CellOrigin origin;
    std::string originText;  // one line saying where the value comes from

    // Formula (and a pitch entered in place of a formula): the key and its formula.
    int section = -1;
    std::string sectionName;
    std::string key;               // plain key, "N[i]"
    std::string principleVariant;  // "оп" or "мп" when the file gives the key per principle
    int fileLine = 0;
    std::string written;       // the formula as the file writes it
    std::string formula;       // as the calculation uses it (blanks removed)
    std::string stageFormula;  // with the stage's rewriting; "" when it has none
    std::string comment;       // the file's words on it, one line each
    std::string resolved;      // the text the evaluator received
    std::vector<std::string> steps;
    std::vector<TracedReference> references;
    std::string message;  // Error: why

    // Copy: the source cell.
    int sourceTable = 0;
    std::string sourceName;
    int sourceLine = 0;
    // Input, task: the field.
    std::string field;
    // Anything the reader should know besides (a value that changed since, a table not computed).
    std::vector<std::string> notes;
};

// The explanation of line `line` (1 ...) of column `column` of table `table`; nullopt when the
// table has no such cell.
std::optional<CellExplanation> ExplainCell(const ProgramState& program, const Calculation& calc, int table,
                                           int column, int line);

// A cell named as prm-cli names it: "Tab_N:NAME:LINE".
struct CellAddress {
    int table = 0;
    std::string name;
    int line = 0;
};
// Reads "Tab_N:NAME:LINE" (also "N:NAME:LINE"); nullopt and a message when it is not of that form.
std::optional<CellAddress> ParseCellAddress(std::string_view text, std::string& message);
// The column of the cell, or -1 with a message that names the table's columns and lines.
int FindCell(const Calculation& calc, const CellAddress& address, std::string& message);

// The caption as plain text: "Lкр" is "L_кр", "rl" is "r_i^l", Σ and Greek letters as such.
std::string CaptionText(const ColumnCaption& caption);
// Where the value comes from, as a sentence: "формула N[i] раздела [Таблица 1. i>0] (строка 151
// файла формул)", "копия: таблица 2, Lкр, строка 4", ...
std::string OriginSentence(const CellExplanation& explanation);

}  // namespace prm
