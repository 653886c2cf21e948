#pragma once
// The nine result tables of one calculation, Tab_1 ... Tab_9: data only (the windows draw the
// captions from the parts kept here).
//
// A ResultColumn is a list of texts: line 0 is the parameter name, line n the value text of
// row n: a number text, "_empty_" (not computed yet), "* error *" (its formula failed) or a
// text a stage wrote. Formulas find columns by their name, compared byte for byte.
//
// Rows: Tab_1 follows the row map (LayoutVariant); in Tab_2 ... Tab_6 and Tab_9 row k is the
// layout variant with k levels; Tab_7 and Tab_8 have one row per construction element.

#include <array>
#include <string>
#include <string_view>
#include <vector>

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
};

struct ResultColumn {
    std::vector<std::string> lines;  // line 0: the name
    ColumnCaption caption;
    std::string unitLabel;  // shown in the header cell above the caption

    const std::string& Name() const { return lines.front(); }
    // The unit label without the blanks that place it in the header cell ("мм", "" for none).
    std::string_view Unit() const;
    // Line n, or an empty text when the column has no such line.
    const std::string& Line(std::size_t n) const;
    // Sets line n, appending "_empty_" lines first when the column is shorter.
    void SetLine(std::size_t n, std::string text);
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
    std::array<ResultTable, 9> tables;

    ResultTable& Tab(int n) { return tables[static_cast<std::size_t>(n - 1)]; }
    const ResultTable& Tab(int n) const { return tables[static_cast<std::size_t>(n - 1)]; }
};

// Creates every column of the nine tables (102 in all) holding only its name line, with its
// caption parts and unit label. Any previous contents are dropped.
bool CreateResultTables(ResultTables& tables);
// Frees all columns; freeing tables that were never created does nothing.
void FreeResultTables(ResultTables& tables);

// Column counts of Tab_1 ... Tab_9: 20, 13, 10, 13, 10, 14, 4, 6, 12.
int ResultColumnCount(int table);

}  // namespace prm
