#include "reference_evaluator.h"

#include <algorithm>

namespace prm::reference {

namespace {

constexpr std::string_view kOperatorOrder = "^*/-+";
constexpr std::string_view kOperatorLeft = " ()0123456789";
constexpr std::string_view kOperatorRight = " ^*/-+(0123456789";

bool IsOperatorChar(char c) { return c == '*' || c == '+' || c == '-' || c == '/' || c == '^'; }
bool IsExponentMark(char c) { return c == 'E' || c == 'e'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool EvaluateFlat(std::string_view text, std::string& result, MathContext& ctx)
{
    if (text.empty())
        return false;
    if (text.front() == '(')
        text.remove_prefix(1);
    if (!text.empty() && text.back() == ')')
        text.remove_suffix(1);
    std::string t = StripBlanks(text);
    if (t.empty())
        return false;
    if (!CheckFlatText(t, ctx.errors))
        return false;

    bool found = false;
    double v = 0;
    std::string written;
    for (const char c : kOperatorOrder) {
        const std::string_view word(&c, 1);
        for (;;) {
            std::size_t p = WholeWordPos(word, t, kOperatorLeft, kOperatorRight);
            if (p == 0)
                break;
            double whole = 0;
            if (TextToNumber(t, whole)) {
                // A signed number, nothing more: its value is the result.
                result = FormatGeneral(whole, 18, ctx.decimalPoint);
                return true;
            }
            if (p == 1) {
                // The sign of the first operand; the operator is the next occurrence in the rest.
                const std::size_t next = WholeWordPos(word, std::string_view(t).substr(1), kOperatorLeft, kOperatorRight);
                if (next == 0)
                    break;
                p = next + 1;
            }
            found = true;
            const auto at = [&t](std::size_t pos) { return t[pos - 1]; };  // 1-based
            std::size_t j = p;
            do {
                --j;
            } while (!(j <= 1 || (IsOperatorChar(at(j - 1)) && !(j >= 3 && IsExponentMark(at(j - 2))))));
            if (j > 1 && !(j >= 3 && IsDigit(at(j - 2))))
                --j;
            const std::size_t n = t.size();
            std::size_t k = p + 1;
            while (k <= n) {
                if (k + 1 <= n && IsOperatorChar(at(k + 1)) && !IsExponentMark(at(k)))
                    break;
                ++k;
            }
            double a = 0;
            double b = 0;
            const std::string_view left = std::string_view(t).substr(j - 1, p - j);
            const std::string_view right = std::string_view(t).substr(p, std::min(k, n) - p);
            if (!TextToNumber(left, a) || !TextToNumber(right, b))
                return false;
            if (!ApplyOperator(c, a, b, v, ctx.errors))
                return false;
            written = FormatGeneral(v, 15, ctx.decimalPoint);
            ReplaceAt(written, t, j, k - j + 1);
        }
    }
    if (!found) {
        result = t;
        return true;
    }
    // Anything left beside the last value (an operator that never qualified, as in "1+2*.5")
    // was not evaluated: the value alone would be a wrong result. Plus signs before it change
    // nothing.
    std::size_t signs = 0;
    while (signs < t.size() && t[signs] == '+')
        ++signs;
    if (t.substr(signs) != written)
        return false;
    result = FormatGeneral(v, 18, ctx.decimalPoint);
    return true;
}

bool EvaluateExpression(std::string_view text, std::string& result, MathContext& ctx)
{
    if (text.empty())
        return false;
    std::string t = StripBlanks(text);
    if (t.empty()) {
        ctx.errors.push_back("Ошибка при расстановке скобок");
        return false;
    }
    std::size_t opening = 0;
    std::size_t closing = 0;
    for (const char c : t) {
        opening += c == '(' ? 1 : 0;
        closing += c == ')' ? 1 : 0;
    }
    if (opening != closing) {
        ctx.errors.push_back("Количества левых \"(\" и правых \")\" скобок не равны");
        return false;
    }
    if (t.find("()") != std::string::npos) {
        ctx.errors.push_back("Найдены пустые скобки ( )");
        return false;
    }
    std::string value;
    for (;;) {
        const std::size_t close = t.find(')');
        if (close == std::string::npos)
            break;
        const std::size_t c = close + 1;  // 1-based positions from here on
        const std::size_t before = t.rfind('(', close);
        const std::size_t o = before == std::string::npos ? 1 : before + 1;
        const std::string group = t.substr(o - 1, c - o + 1);

        EvaluatorFunction function{};
        std::size_t nameLength = 0;
        if (o >= 2 && t[o - 2] != '('
            && FindFunction(o < 5 ? std::string_view(t).substr(0, 4) : std::string_view(t).substr(o - 5, 4),
                            function, nameLength)) {
            double x = 0;
            if (!reference::EvaluateFlat(group, value, ctx) || !TextToNumber(value, x)) {
                if (ctx.errors.empty())
                    ctx.errors.push_back("Невычисляемый аргумент '" + group + "'");
                return false;
            }
            if (!ApplyFunction(function, x, ctx.decimalPoint, ctx.errors))
                return false;
            const std::size_t from = o > nameLength ? o - nameLength : 1;
            ReplaceAt(FormatGeneral(x, 15, ctx.decimalPoint), t, from, c - from + 1);
            continue;
        }
        if (!reference::EvaluateFlat(group, value, ctx)) {
            if (ctx.errors.empty())
                ctx.errors.push_back("Невычисляемое выражение '" + group + "'");
            return false;
        }
        ReplaceAt(value, t, o, c - o + 1);
    }
    if (!reference::EvaluateFlat(t, value, ctx)) {
        if (ctx.errors.empty())
            ctx.errors.push_back("Невычисляемое выражение '" + t + "'");
        return false;
    }
    result = value;
    return true;
}

}  // namespace prm::reference
