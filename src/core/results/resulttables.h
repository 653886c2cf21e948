#pragma once
// The nine result tables of one calculation, Tab_1 ... Tab_9: data only (the windows draw the
// captions from the parts kept here). Their shapes are in tableshapes.h.
//
// A ResultColumn is a list of texts: line 0 is the parameter name, line n the value text of
// row n: a number text, "_empty_" (not computed yet), "* error *" (its formula failed) or a
// text a stage wrote. Beside each line its Cell says what the text is and where it comes from
// (cells.h); whatever reads a table asks the cell, never the text. Formulas find columns by
// their name, compared byte for byte.
//
// Rows: Tab_1 follows the row map (LayoutVariant); in Tab_2 ... Tab_6 and Tab_9 row k is the
// layout variant with k levels; Tab_7 and Tab_8 have one row per construction element.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/results/cells.h"
#include "core/results/tableshapes.h"

namespace prm {

inline constexpr const char* EmptyMark = "_empty_";
inline constexpr const char* ErrorMark = "* error *";

// One typeset piece of a column caption. In the Symbol font "е" (the Cyrillic letter) shows
// the summation sign, "l" lambda, "t" tau and "r" rho.
struct CaptionPart {
    std::string text;
    bool symbolFont = false;  // "Symbol" when set, else "Times New Roman Cyr"

    const char* FontName() const { return symbolFont ? "Symbol" : "Times New Roman Cyr"; }
    // The text as a toolkit without the Symbol font draws it (Greek letters, sigma).
    std::string DisplayText() const;
};

struct ColumnCaption {
    std::vector<CaptionPart> main;
    std::vector<CaptionPart> subscript;
    std::vector<CaptionPart> superscript;

    bool Empty() const { return main.empty() && subscript.empty() && superscript.empty(); }
    // The caption in one line of plain text, as it reads in the grid: "ΣNц i", "Mi max", "Lкр".
    std::string Text() const;
};

// The parts' display texts joined.
std::string DisplayText(const std::vector<CaptionPart>& parts);

struct ResultColumn {
    std::vector<std::string> lines;  // line 0: the name
    std::vector<Cell> cells;         // cells[n] describes line n
    ColumnCaption caption;
    std::string unitLabel;  // shown in the header cell above the caption

    const std::string& Name() const { return lines.front(); }
    // The unit label without the blanks that place it in the header cell ("мм", "" for none).
    std::string_view Unit() const;
    // Line n, or an empty text when the column has no such line.
    const std::string& Line(std::size_t n) const;
    // The cell of line n; an empty cell when the column has no such line.
    const Cell& CellAt(std::size_t n) const;
    CellState State(std::size_t n) const { return CellAt(n).state; }

    // Each writer sets line n with its cell, appending empty lines first when the column is
    // shorter. An error cell reads "* error *" and keeps `message`.
    void Set(std::size_t n, std::string text, CellState state, const CellOrigin& origin);
    void SetValue(std::size_t n, std::string text, const CellOrigin& origin)
    {
        Set(n, std::move(text), CellState::Value, origin);
    }
    void SetError(std::size_t n, const CellOrigin& origin, std::string message);
    void SetEmpty(std::size_t n, const CellOrigin& origin = {});
    // Line n becomes the text of `source`'s line `sourceLine` (an empty cell when it has none),
    // with the state of that cell and `origin`.
    void CopyFrom(std::size_t n, const ResultColumn& source, std::size_t sourceLine, const CellOrigin& origin);
    // Marks line n as not applying to the device while keeping its text.
    void MarkInapplicable(std::size_t n);
    // Makes the column exactly `count` lines long (name line included), padding with "_empty_".
    void Resize(std::size_t count);
};

struct ResultTable {
    int number = 0;                    // 1 ... 9
    double superscriptShift = 0.5;     // where a superscript starts along the subscript
    std::vector<ResultColumn> columns;

    // Index of the first column in [first, last] whose name equals `name`, or -1.
    int Find(std::string_view name, int first = 0, int last = -1) const;
    ResultColumn* Column(std::string_view name);
    const ResultColumn* Column(std::string_view name) const;
};

// Tab_1 ... Tab_9; Tab(n) is 1-based like the tables' own names.
struct ResultTables {
    std::array<ResultTable, TableCount> tables;

    ResultTable& Tab(int n) { return tables[static_cast<std::size_t>(n - 1)]; }
    const ResultTable& Tab(int n) const { return tables[static_cast<std::size_t>(n - 1)]; }
};

// Creates every column of the nine tables (102 in all) holding only its name line, with its
// caption parts and unit label. Any previous contents are dropped.
bool CreateResultTables(ResultTables& tables);
// Frees all columns; freeing tables that were never created does nothing.
void FreeResultTables(ResultTables& tables);

// Column counts of Tab_1 ... Tab_9: 20, 13, 10, 13, 10, 14, 4, 6, 12.
inline int ResultColumnCount(int table) { return ColumnCountOf(table); }

}  // namespace prm
