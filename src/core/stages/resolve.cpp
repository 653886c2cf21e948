#include "core/stages/resolve.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/evaluation/numbertext.h"

namespace prm {

namespace {

constexpr std::string_view kNameLeft = " (+-^*/";
constexpr std::string_view kOperatorRight = " )+-^*/";
constexpr std::string_view kIndexRight = " [";
constexpr std::string_view kOptionalIndexRight = " )+-^*/[";

// A replacement text never contains the name it replaces (values are numbers or markers); the
// bound only keeps a pathological table from looping forever.
constexpr int kMaxReplacements = 1000;

constexpr std::array<std::string_view, 8> kIndexForms{"0", "1", "2", "3", "4", "i", "i-1", "i+1"};

enum class IndexRule { Required, None };

struct TableRule {
    int table;
    int first;
    int last;  // -1: the columns in use of Tab_6
    std::string_view right;
};

constexpr std::array<TableRule, 9> kTableRules{{
    {1, 0, 19, kIndexRight},
    {2, 0, 12, kOperatorRight},
    {3, 0, 9, kIndexRight},
    {4, 0, 12, kOptionalIndexRight},
    {5, 0, 9, kOptionalIndexRight},
    {6, 0, -1, kOptionalIndexRight},
    {7, 1, 3, kOperatorRight},
    {8, 1, 5, kOperatorRight},
    {9, 0, 11, kIndexRight},
}};

IndexRule IndexRuleOf(int table, std::string_view name)
{
    switch (table) {
    case 1:
    case 3:
    case 9:
        return IndexRule::Required;
    case 4:
        return name == "k" ? IndexRule::None : IndexRule::Required;
    case 5:
        return name == "(SL)свкэ" || name == "Sкэ" || name == "Птркэ" ? IndexRule::None
                                                                       : IndexRule::Required;
    default:
        return IndexRule::None;
    }
}

// Tab_7 and Tab_8 have one row per construction element: the chip (row 1) and, apart from a
// VLSI chip, the substrate or board (row 2).
int ElementLineOf(int k, int devKind)
{
    if (devKind == 1)
        return 1;
    if (k == 3)
        return 1;
    if (k == 4)
        return 2;
    return k;
}

const std::string& Tab1Line(const Calculation& calc, std::string_view column, int line)
{
    static const std::string none;
    const ResultColumn* c = calc.Tab(1).Column(column);
    return c != nullptr && line >= 0 ? c->Line(std::size_t(line)) : none;
}

// Replaces every accepted occurrence of `name` by `value`.
void ReplaceAll(std::string& text, std::string_view name, std::string_view value)
{
    for (int n = 0; n < kMaxReplacements; ++n) {
        if (text.find(name) == std::string::npos)
            return;
        const std::size_t pos = WholeWordPos(name, text, kNameLeft, kOperatorRight);
        if (pos == 0)
            return;
        ReplaceAt(value, text, pos, name.size());
    }
}

bool ResolveSpecialNames(std::string& text, int k, const ProgramState& program,
                         const Calculation& calc, std::string& message)
{
    const LayoutVariantMap& rows = calc.LayoutVariant;
    const std::size_t kk = std::size_t(k >= 0 && k <= 5 ? k : 0);
    if (text.find("M[i]max") != std::string::npos)
        ReplaceAll(text, "M[i]max", Tab1Line(calc, "M[i]max", rows[kk].TaskRow));
    if (text.find("Nmax") != std::string::npos) {
        int line = 0;
        if (calc.DevKind == 1)
            line = rows[5].FirstRow - 1;
        else
            line = k == 4 ? rows[4].TaskRow : rows[3].TaskRow;
        ReplaceAll(text, "Nmax", Tab1Line(calc, "N", line));
    }
    if (text.find("Ээi") != std::string::npos)
        ReplaceAll(text, "Ээi", Tab1Line(calc, "Ээi", rows[kk].TaskRow));
    if (text.find("SiSLсвкэ[i]") != std::string::npos
        && WholeWordPos("SiSLсвкэ[i]", text, kNameLeft, kOperatorRight) != 0) {
        const ResultColumn* column = calc.Tab(5).Column("SLсвкэ");
        static const ResultColumn kNoColumn;
        const ResultColumn& c = column != nullptr ? *column : kNoColumn;
        std::string value;
        if (calc.DevKind != 1 && k == 4) {
            value = c.lines.empty() ? std::string() : c.Line(4);
        } else {
            const int n = calc.DevKind == 1 ? 4 : 3;
            long double sum = 0;
            for (int line = 1; line <= n; ++line) {
                double v = 0;
                const std::string& cell = c.lines.empty() ? std::string() : c.Line(std::size_t(line));
                if (!TextToNumber(cell, v) || !(v > 0)) {
                    message = "Значение параметра 'SLсвкэ[i], i=" + std::to_string(line)
                              + "' не является положительным числом";
                    return false;
                }
                sum += v;
            }
            value = FormatGeneral(sum, 15, program.decimalPoint);
        }
        ReplaceAll(text, "SiSLсвкэ[i]", value);
    }
    if (text.find("<число_трасс_между_скв.отв>") != std::string::npos)
        ReplaceAll(text, "<число_трасс_между_скв.отв>",
                   std::to_string(program.TraceCountBetweenHoles));
    if (text.find("<min_шаг_скв.отв>") != std::string::npos)
        ReplaceAll(text, "<min_шаг_скв.отв>",
                   FormatGeneral(program.MinHolePitch, 15, program.decimalPoint));
    return true;
}

std::string LineError(int line, int table, std::string_view name, std::size_t lineCount)
{
    return "Ошибка при обращении к строке No_" + std::to_string(line) + " таблицы Tab_"
           + std::to_string(table) + ". Для параметра '" + std::string(name)
           + "' существует только " + std::to_string(lineCount == 0 ? 0 : lineCount - 1)
           + " строк";
}

bool ResolveColumn(std::string& text, const TableRule& rule, const ResultColumn& column, int k,
                   int rowOffset, const Calculation& calc, MathContext& ctx, std::string& message)
{
    const std::string& name = column.Name();
    const IndexRule indexRule = IndexRuleOf(rule.table, name);
    const std::size_t lineCount = column.lines.size();
    for (int n = 0; n < kMaxReplacements; ++n) {
        if (text.find(name) == std::string::npos)
            return true;
        const std::size_t pos = WholeWordPos(name, text, kNameLeft, rule.right);
        if (pos == 0)
            return true;
        int line = 0;
        std::size_t length = name.size();
        if (indexRule == IndexRule::Required) {
            const LevelIndex index = ParseLevelIndex(text, pos + name.size(), k, ctx);
            if (index.value < 0) {
                message = "Ошибка в индексе в параметре '" + name + "' (" + index.text + ")";
                return false;
            }
            length += index.text.size() + 2;
            if (rule.table == 9 && name == "TAUсв" && index.value == 0) {
                ReplaceAt("0", text, pos, length);
                continue;
            }
            if (rule.table == 1) {
                const LayoutVariantMap& rows = calc.LayoutVariant;
                line = index.text == "i" ? rows[std::size_t(std::clamp(k, 0, 5))].FirstRow + rowOffset
                                         : rows[std::size_t(index.value)].TaskRow;
            } else {
                line = index.value;
            }
        } else if (rule.table == 7 || rule.table == 8) {
            line = ElementLineOf(k, calc.DevKind);
        } else {
            line = k;
        }
        if (line < 1 || std::size_t(line) >= lineCount) {
            message = LineError(line, rule.table, name, lineCount);
            return false;
        }
        ReplaceAt(column.lines[std::size_t(line)], text, pos, length);
    }
    return true;
}

}  // namespace

LevelIndex ParseLevelIndex(std::string_view text, std::size_t p, int k, MathContext& ctx)
{
    LevelIndex result;
    const std::size_t from = p == 0 ? 0 : p - 1;
    const std::size_t open = from <= text.size() ? text.find('[', from) : std::string_view::npos;
    if (open == std::string_view::npos) {
        result.text = "не найдена открывающая скобка '['";
        return result;
    }
    const std::size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos) {
        result.text = "не найдена закрывающая скобка ']'";
        return result;
    }
    const std::string_view index = text.substr(open + 1, close - open - 1);
    bool admissible = false;
    for (std::string_view form : kIndexForms)
        admissible = admissible || form == index;
    if (!admissible) {
        result.text = "недопустимый индекс '" + std::string(index) + "'";
        return result;
    }
    if (open != from) {
        result.text = "Желаемое положение индекса не соответствует обнаруженному (или лишние "
                      "символы '"
                      + std::string(text.substr(from, open - from)) + "')";
        return result;
    }
    long long value = 0;
    const std::size_t letter = index.find('i');
    if (letter != std::string_view::npos) {
        std::string expression(index);
        expression.replace(letter, 1, std::to_string(k));
        std::string evaluated;
        double number = 0;
        if (EvaluateFlat(expression, evaluated, ctx) && TextToNumber(evaluated, number)
            && std::isfinite(number))
            value = std::llrint(number);
        else
            value = -1;
    } else {
        value = index[0] - '0';
    }
    if (value < 0 || value > 4) {
        result.text = "значение индекса = " + std::to_string(value) + ". Допустимый диапазон: 0...4";
        return result;
    }
    result.value = int(value);
    result.text = std::string(index);
    return result;
}

ResolveResult ResolveFormula(std::string_view formula, int k, int rowOffset,
                             const ProgramState& program, Calculation& calc)
{
    ResolveResult result;
    calc.math.decimalPoint = program.decimalPoint;
    std::string text(formula);
    if (!ResolveSpecialNames(text, k, program, calc, result.text))
        return result;

    for (const TableRule& rule : kTableRules) {
        const ResultTable& table = calc.Tab(rule.table);
        const int count = static_cast<int>(table.columns.size());
        int last = rule.last < 0 ? program.Table6ColumnCount - 1 : rule.last;
        if (last >= count)
            last = count - 1;
        for (int j = rule.first; j <= last; ++j) {
            if (!ResolveColumn(text, rule, table.columns[std::size_t(j)], k, rowOffset, calc,
                               calc.math, result.text))
                return result;
        }
    }

    calc.math.errors.clear();
    std::string value;
    if (EvaluateExpression(text, value, calc.math)) {
        result.ok = true;
        result.text = std::move(value);
        return result;
    }
    std::string message = "Невычисляемое выражение (";
    for (const std::string& line : calc.math.errors)
        message += " " + line + ";";
    if (message.back() == ';')
        message.back() = ')';
    result.text = std::move(message);
    return result;
}

}  // namespace prm
