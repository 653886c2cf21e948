#pragma once
// The shapes of Tab_1 ... Tab_9, written once: every column's name, typeset caption and unit
// label, in column order. Column counts, the numbering of all columns through the tables and
// the position of a column by its name all derive from these lists, at compile time where the
// name is known then (Col).
//
// Captions: in the Symbol font "е" (the Cyrillic letter) shows the summation sign, "l" lambda,
// "t" tau and "r" rho. Letters follow the formula file's convention: parameter symbols, "x",
// "i", "max", "Al" and the "c" of "c i" are Latin; subscripts and words are Cyrillic.

#include <array>
#include <span>
#include <string_view>

namespace prm {

struct CaptionPartShape {
    std::string_view text;  // "" ends a list
    bool symbolFont = false;
};

struct ColumnShape {
    std::string_view name;
    std::array<CaptionPartShape, 3> main{};
    CaptionPartShape subscript{};
    CaptionPartShape superscript{};
    std::string_view unit{};
};

namespace shapes {

constexpr CaptionPartShape T(std::string_view text) { return {text, false}; }
constexpr CaptionPartShape S(std::string_view text) { return {text, true}; }

inline constexpr ColumnShape kTab1[] = {
    {"i", {T("i")}},
    {"N", {T("N")}, T("i")},
    {"M", {T("M")}, T("i")},
    {"m", {T("m")}, T("i")},
    {"h", {T("h")}, T("i")},
    {"H", {T("H")}, T("i")},
    {"K", {T("K")}, T("i")},
    {"r", {T("r")}, T("i")},
    {"rl", {T("r")}, T("i"), T("l")},
    {"l", {T("l")}, T("i")},
    {"n", {T("n")}, T("i")},
    {"p", {T("p")}, T("i")},
    {"q", {T("q")}, T("i")},
    {"M[i]max", {T("M")}, T("i max")},
    {"Ээ", {T("Э")}, T("Э i")},
    {"Ns", {T("N")}, T("S i")},
    {"Ms", {T("M")}, T("S i")},
    {"ms", {T("m")}, T("S i")},
    {"Э"},
    {"Ээi"},
};

inline constexpr ColumnShape kTab2[] = {
    {"i", {T("i")}},
    {"N", {T("N")}, T("i")},
    {"M", {T("M")}, T("i")},
    {"Ээ", {T("Э")}, T("Э i")},
    {"Ns", {T("N")}, T("S i")},
    {"Ms", {T("M")}, T("S i")},
    {"m", {T("m")}, T("i")},
    {"ms", {T("m")}, T("S i")},
    {"МЛР", {S("l")}, {}, {}, "  мкм"},
    {"Lкр", {T("L")}, T("кр"), {}, "  мм"},
    {"lкп", {T("l")}, T("кп"), {}, "  мм"},
    {"Pблэ", {T("P")}, {}, T("БЛЭ"), "  мВт"},
    {"Pкр", {T("P")}, {}, T("КР"), "  мВт"},
};

inline constexpr ColumnShape kTab3[] = {
    {"i", {T("i")}},
    {"N", {T("N")}, T("i")},
    {"M", {T("M")}, T("i")},
    {"m", {T("m")}, T("i")},
    {"K", {T("K")}, T("i")},
    {"n", {T("n")}, T("i")},
    {"l", {T("l")}, T("i")},
    {"SNц", {S("е"), T("N")}, T("ц i")},
    {"SNсв", {S("е"), T("N")}, T("св i")},
    {"nсв", {T("n")}, T("св i")},
};

inline constexpr ColumnShape kTab4[] = {
    {"i", {T("i")}},
    {"N", {T("N")}, T("i")},
    {"M", {T("M")}, T("i")},
    {"Ns", {T("N")}, T("S i")},
    {"Ms", {T("M")}, T("S i")},
    {"K", {T("K")}, T("i")},
    {"m", {T("m")}, T("i")},
    {"Kопт", {T("K")}, T("опт i")},
    {"nсв", {T("n")}, T("св i")},
    {"a", {T("a")}, T("i"), {}, "  мм"},
    {"lсв", {T("l")}, T("св i"), {}, "  мм"},
    {"Lц", {T("L")}, T("ц i"), {}, "  мм"},
    {"k", {T("k")}},
};

inline constexpr ColumnShape kTab5[] = {
    {"i", {T("i")}},
    {"Ns", {T("N")}, T("S i")},
    {"Ms", {T("M")}, T("S i")},
    {"SNсв", {S("е"), T("N")}, T("св i")},
    {"Nсв", {T("N")}, T("св i")},
    {"SLсв", {S("е"), T("L")}, T("св i"), {}, "  см"},
    {"SLсвкэ", {S("е"), T("L")}, T("св i"), T("кэ"), "  см"},
    {"(SL)свкэ", {T("("), S("е"), T("L)")}, T("св"), T("кэ"), "  см"},
    {"Sкэ", {T("S")}, T("кэ"), {}, "  см^2"},
    {"Птркэ", {T("П")}, T("тр"), T("кэ"), "  1/см"},
};

inline constexpr ColumnShape kTab6[] = {
    {"i", {T("i")}},
    {"N", {T("N")}, T("i")},
    {"Э", {T("Э")}, T("i")},
    {"(SL)свкэ", {T("("), S("е"), T("L)")}, T("св"), T("кэ"), "  см"},
    {"SLтркэ", {T("("), S("е"), T("L)")}, T("тр"), T("кэ"), "  см"},
    {"Tкэ", {T("T")}, {}, T("кэ"), " трасс"},
    {"Txкэ", {T("T")}, T("x"), T("кэ"), " трасс"},
    {"Txкэ'", {T("T")}, T("x"), T("кэ'"), " трасс"},
    {"STxкэ", {S("е"), T("T")}, T("x"), T("кэ"), " трасс"},
    {"Lкр", {T("L")}, T("кр"), T("кэ"), "  мм"},
    {"aтрxкэ", {T("a")}, T("тр x"), T("кэ"), "  мкм"},
    {"txкэ", {T("t")}, T("x"), T("кэ"), " трасс"},
    {"tx1кэ", {T("t")}, T("x1"), T("кэ")},
    {"nслxкэ", {T("n")}, T("сл x"), T("кэ")},
};

inline constexpr ColumnShape kTab7[] = {
    {"Элемент", {T("Элемент")}},
    {"aтр", {T("a")}, T("тр"), {}, "  мкм"},
    {"Wпр", {T("W")}, T("пр"), {}, "  мкм"},
    {"hпр", {T("h")}, T("пр"), {}, "  мкм"},
};

inline constexpr ColumnShape kTab8[] = {
    {"Элемент", {T("Элемент")}},
    {"TAUлэ", {S("t")}, T("лэ"), {}, "  нс"},
    {"Rвых", {T("R")}, T("вых"), {}, "  Ом"},
    {"r0Al", {S("r")}, T("0"), T("Al"), "  Ом*мм"},
    {"R0", {T("R")}, T("0"), {}, "  Ом/мм"},
    {"C0", {T("C")}, T("0"), {}, "  пФ/мм"},
};

inline constexpr ColumnShape kTab9[] = {
    {"i", {T("i")}},
    {"N", {T("N")}, T("i")},
    {"M", {T("M")}, T("i")},
    {"Ns", {T("N")}, T("S i")},
    {"h", {T("h")}, T("i")},
    {"H", {T("H")}, T("i")},
    {"Lц", {T("L")}, T("ц i"), {}, "  мм"},
    {"tц", {T("t")}, T("ц i"), {}, "  нс"},
    {"TAUсв", {S("t")}, T("св i"), {}, "  нс"},
    {"TAUлэ", {S("t")}, T("лэ"), {}, "  нс"},
    {"TAUс", {S("t")}, T("c i"), {}, "  нс"},
    {"fс", {T("f")}, T("c i"), {}, "  ГГц"},
};

inline constexpr std::array<std::span<const ColumnShape>, 9> kTables{kTab1, kTab2, kTab3, kTab4, kTab5,
                                                                     kTab6, kTab7, kTab8, kTab9};

}  // namespace shapes

inline constexpr int TableCount = 9;

// The columns of table n (1 ... 9); none for another n.
constexpr std::span<const ColumnShape> TableShape(int table)
{
    return table >= 1 && table <= TableCount ? shapes::kTables[std::size_t(table - 1)] : std::span<const ColumnShape>();
}

constexpr int ColumnCountOf(int table) { return int(TableShape(table).size()); }

// Where table n's columns start when the columns of all tables are numbered through, Tab_1
// first; ColumnOffset(10) is the number of all columns.
constexpr int ColumnOffset(int table)
{
    int offset = 0;
    for (int t = 1; t < table && t <= TableCount; ++t)
        offset += ColumnCountOf(t);
    return offset;
}

inline constexpr int AllColumnCount = ColumnOffset(TableCount + 1);

// The index of the column named `name` in table n, or -1.
constexpr int FindColumn(int table, std::string_view name)
{
    const auto columns = TableShape(table);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (columns[j].name == name)
            return int(j);
    }
    return -1;
}

// The index of a column known when the program is built; a misspelt name does not compile.
consteval int Col(int table, std::string_view name)
{
    const int j = FindColumn(table, name);
    if (j < 0)
        throw "no such column";
    return j;
}

}  // namespace prm
