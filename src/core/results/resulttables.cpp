#include "core/results/resulttables.h"

namespace prm {

namespace {

const std::string kNoLine;

// The parts are owned here: an initializer_list member would refer to an array that dies with
// the expression that built the definitions.
struct ColumnDef {
    const char* name;
    std::vector<CaptionPart> main;
    std::vector<CaptionPart> sub;
    std::vector<CaptionPart> sup;
    const char* unit;
};

CaptionPart T(const char* text) { return {text, false}; }
CaptionPart S(const char* text) { return {text, true}; }

// Letters follow the formula file's convention: parameter symbols, "x", "i", "max", "Al" and
// the "c" of "c i" are Latin; subscripts and words are Cyrillic.
std::vector<ColumnDef> Definitions(int table)
{
    switch (table) {
    case 1:
        return {
            {"i", {T("i")}, {}, {}, ""},
            {"N", {T("N")}, {T("i")}, {}, ""},
            {"M", {T("M")}, {T("i")}, {}, ""},
            {"m", {T("m")}, {T("i")}, {}, ""},
            {"h", {T("h")}, {T("i")}, {}, ""},
            {"H", {T("H")}, {T("i")}, {}, ""},
            {"K", {T("K")}, {T("i")}, {}, ""},
            {"r", {T("r")}, {T("i")}, {}, ""},
            {"rl", {T("r")}, {T("i")}, {T("l")}, ""},
            {"l", {T("l")}, {T("i")}, {}, ""},
            {"n", {T("n")}, {T("i")}, {}, ""},
            {"p", {T("p")}, {T("i")}, {}, ""},
            {"q", {T("q")}, {T("i")}, {}, ""},
            {"M[i]max", {T("M")}, {T("i max")}, {}, ""},
            {"Ээ", {T("Э")}, {T("Э i")}, {}, ""},
            {"Ns", {T("N")}, {T("S i")}, {}, ""},
            {"Ms", {T("M")}, {T("S i")}, {}, ""},
            {"ms", {T("m")}, {T("S i")}, {}, ""},
            {"Э", {}, {}, {}, ""},
            {"Ээi", {}, {}, {}, ""},
        };
    case 2:
        return {
            {"i", {T("i")}, {}, {}, ""},
            {"N", {T("N")}, {T("i")}, {}, ""},
            {"M", {T("M")}, {T("i")}, {}, ""},
            {"Ээ", {T("Э")}, {T("Э i")}, {}, ""},
            {"Ns", {T("N")}, {T("S i")}, {}, ""},
            {"Ms", {T("M")}, {T("S i")}, {}, ""},
            {"m", {T("m")}, {T("i")}, {}, ""},
            {"ms", {T("m")}, {T("S i")}, {}, ""},
            {"МЛР", {S("l")}, {}, {}, "  мкм"},
            {"Lкр", {T("L")}, {T("кр")}, {}, "  мм"},
            {"lкп", {T("l")}, {T("кп")}, {}, "  мм"},
            {"Pблэ", {T("P")}, {}, {T("БЛЭ")}, "  мВт"},
            {"Pкр", {T("P")}, {}, {T("КР")}, "  мВт"},
        };
    case 3:
        return {
            {"i", {T("i")}, {}, {}, ""},
            {"N", {T("N")}, {T("i")}, {}, ""},
            {"M", {T("M")}, {T("i")}, {}, ""},
            {"m", {T("m")}, {T("i")}, {}, ""},
            {"K", {T("K")}, {T("i")}, {}, ""},
            {"n", {T("n")}, {T("i")}, {}, ""},
            {"l", {T("l")}, {T("i")}, {}, ""},
            {"SNц", {S("е"), T("N")}, {T("ц i")}, {}, ""},
            {"SNсв", {S("е"), T("N")}, {T("св i")}, {}, ""},
            {"nсв", {T("n")}, {T("св i")}, {}, ""},
        };
    case 4:
        return {
            {"i", {T("i")}, {}, {}, ""},
            {"N", {T("N")}, {T("i")}, {}, ""},
            {"M", {T("M")}, {T("i")}, {}, ""},
            {"Ns", {T("N")}, {T("S i")}, {}, ""},
            {"Ms", {T("M")}, {T("S i")}, {}, ""},
            {"K", {T("K")}, {T("i")}, {}, ""},
            {"m", {T("m")}, {T("i")}, {}, ""},
            {"Kопт", {T("K")}, {T("опт i")}, {}, ""},
            {"nсв", {T("n")}, {T("св i")}, {}, ""},
            {"a", {T("a")}, {T("i")}, {}, "  мм"},
            {"lсв", {T("l")}, {T("св i")}, {}, "  мм"},
            {"Lц", {T("L")}, {T("ц i")}, {}, "  мм"},
            {"k", {T("k")}, {}, {}, ""},
        };
    case 5:
        return {
            {"i", {T("i")}, {}, {}, ""},
            {"Ns", {T("N")}, {T("S i")}, {}, ""},
            {"Ms", {T("M")}, {T("S i")}, {}, ""},
            {"SNсв", {S("е"), T("N")}, {T("св i")}, {}, ""},
            {"Nсв", {T("N")}, {T("св i")}, {}, ""},
            {"SLсв", {S("е"), T("L")}, {T("св i")}, {}, "  см"},
            {"SLсвкэ", {S("е"), T("L")}, {T("св i")}, {T("кэ")}, "  см"},
            {"(SL)свкэ", {T("("), S("е"), T("L)")}, {T("св")}, {T("кэ")}, "  см"},
            {"Sкэ", {T("S")}, {T("кэ")}, {}, "  см^2"},
            {"Птркэ", {T("П")}, {T("тр")}, {T("кэ")}, "  1/см"},
        };
    case 6:
        return {
            {"i", {T("i")}, {}, {}, ""},
            {"N", {T("N")}, {T("i")}, {}, ""},
            {"Э", {T("Э")}, {T("i")}, {}, ""},
            {"(SL)свкэ", {T("("), S("е"), T("L)")}, {T("св")}, {T("кэ")}, "  см"},
            {"SLтркэ", {T("("), S("е"), T("L)")}, {T("тр")}, {T("кэ")}, "  см"},
            {"Tкэ", {T("T")}, {}, {T("кэ")}, " трасс"},
            {"Txкэ", {T("T")}, {T("x")}, {T("кэ")}, " трасс"},
            {"Txкэ'", {T("T")}, {T("x")}, {T("кэ'")}, " трасс"},
            {"STxкэ", {S("е"), T("T")}, {T("x")}, {T("кэ")}, " трасс"},
            {"Lкр", {T("L")}, {T("кр")}, {T("кэ")}, "  мм"},
            {"aтрxкэ", {T("a")}, {T("тр x")}, {T("кэ")}, "  мкм"},
            {"txкэ", {T("t")}, {T("x")}, {T("кэ")}, " трасс"},
            {"tx1кэ", {T("t")}, {T("x1")}, {T("кэ")}, ""},
            {"nслxкэ", {T("n")}, {T("сл x")}, {T("кэ")}, ""},
        };
    case 7:
        return {
            {"Элемент", {T("Элемент")}, {}, {}, ""},
            {"aтр", {T("a")}, {T("тр")}, {}, "  мкм"},
            {"Wпр", {T("W")}, {T("пр")}, {}, "  мкм"},
            {"hпр", {T("h")}, {T("пр")}, {}, "  мкм"},
        };
    case 8:
        return {
            {"Элемент", {T("Элемент")}, {}, {}, ""},
            {"TAUлэ", {S("t")}, {T("лэ")}, {}, "  нс"},
            {"Rвых", {T("R")}, {T("вых")}, {}, "  Ом"},
            {"r0Al", {S("r")}, {T("0")}, {T("Al")}, "  Ом*мм"},
            {"R0", {T("R")}, {T("0")}, {}, "  Ом/мм"},
            {"C0", {T("C")}, {T("0")}, {}, "  пФ/мм"},
        };
    case 9:
        return {
            {"i", {T("i")}, {}, {}, ""},
            {"N", {T("N")}, {T("i")}, {}, ""},
            {"M", {T("M")}, {T("i")}, {}, ""},
            {"Ns", {T("N")}, {T("S i")}, {}, ""},
            {"h", {T("h")}, {T("i")}, {}, ""},
            {"H", {T("H")}, {T("i")}, {}, ""},
            {"Lц", {T("L")}, {T("ц i")}, {}, "  мм"},
            {"tц", {T("t")}, {T("ц i")}, {}, "  нс"},
            {"TAUсв", {S("t")}, {T("св i")}, {}, "  нс"},
            {"TAUлэ", {S("t")}, {T("лэ")}, {}, "  нс"},
            {"TAUс", {S("t")}, {T("c i")}, {}, "  нс"},
            {"fс", {T("f")}, {T("c i")}, {}, "  ГГц"},
        };
    default:
        return {};
    }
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

const std::string& ResultColumn::Line(std::size_t n) const
{
    return n < lines.size() ? lines[n] : kNoLine;
}

std::string_view ResultColumn::Unit() const
{
    const std::size_t start = unitLabel.find_first_not_of(' ');
    return start == std::string::npos ? std::string_view() : std::string_view(unitLabel).substr(start);
}

void ResultColumn::SetLine(std::size_t n, std::string text)
{
    if (lines.size() <= n)
        lines.resize(n + 1, EmptyMark);
    lines[n] = std::move(text);
}

void ResultColumn::Resize(std::size_t count)
{
    lines.resize(count < 1 ? 1 : count, EmptyMark);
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
            for (const ColumnDef& def : Definitions(n)) {
                ResultColumn column;
                column.lines.emplace_back(def.name);
                column.caption.main = def.main;
                column.caption.subscript = def.sub;
                column.caption.superscript = def.sup;
                column.unitLabel = def.unit;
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

int ResultColumnCount(int table)
{
    static constexpr std::array<int, 9> counts{20, 13, 10, 13, 10, 14, 4, 6, 12};
    return table >= 1 && table <= 9 ? counts[static_cast<std::size_t>(table - 1)] : 0;
}

}  // namespace prm
