#include "core/evaluation/evaluator.h"

#include <cmath>
#include <limits>

namespace prm {

namespace {

constexpr std::string_view kOperatorOrder = "^*/-+";
constexpr std::string_view kOperatorLeft = " ()0123456789";
constexpr std::string_view kOperatorRight = " ^*/-+(0123456789";

struct FunctionName {
    std::string_view name;
    EvaluatorFunction function;
};
constexpr FunctionName kFunctionNames[] = {
    {"LG", EvaluatorFunction::Lg}, {"LN", EvaluatorFunction::Ln}, {"ABS", EvaluatorFunction::Abs}};

bool IsOperatorChar(char c) { return c == '*' || c == '+' || c == '-' || c == '/' || c == '^'; }
bool IsExponentMark(char c) { return c == 'E' || c == 'e'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every 15-digit text of a value at least this large reads back as infinity.
const double kLargestWritable = 1.797693134862315e308;

bool StoreResult(long double exact, double& value, MessageList& errors)
{
    const auto stored = static_cast<double>(exact);
    if (!std::isfinite(stored) || std::fabs(stored) >= kLargestWritable) {
        errors.push_back(kOverflowMessage);
        return false;
    }
    value = stored;
    return true;
}

bool IsWhole(double b) { return std::nearbyint(b) == b; }

long double IntPower(long double base, long long exponent)
{
    unsigned long long n = exponent < 0 ? static_cast<unsigned long long>(-exponent)
                                        : static_cast<unsigned long long>(exponent);
    long double result = 1;
    long double square = base;
    while (n != 0) {
        if (n & 1U)
            result *= square;
        n >>= 1U;
        if (n != 0)
            square *= square;
    }
    return exponent < 0 ? 1 / result : result;
}

long double Power(double a, double b)
{
    if (b == 0)
        return 1;
    if (a == 0 && b > 0)
        return 0;
    if (IsWhole(b) && std::fabs(b) <= 2147483647.0)
        return IntPower(a, static_cast<long long>(b));
    if (a < 0) {
        // Only a whole exponent beyond the integer range gets here; the sign follows its parity.
        const long double magnitude = std::exp(static_cast<long double>(b) * std::log(-static_cast<long double>(a)));
        return std::fmod(b, 2.0) != 0 ? -magnitude : magnitude;
    }
    return std::exp(static_cast<long double>(b) * std::log(static_cast<long double>(a)));
}

// The first character of `text` from byte `at` on, whole even when it takes several bytes.
std::string_view CharacterAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xC0 && lead < 0xE0)
        length = 2;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 3;
    else if (lead >= 0xF0 && lead < 0xF8)
        length = 4;
    std::size_t taken = 1;
    while (taken < length && at + taken < text.size()
           && (static_cast<unsigned char>(text[at + taken]) & 0xC0U) == 0x80U)
        ++taken;
    return text.substr(at, taken);
}

bool IsFlatCharacter(char c) { return IsOperatorChar(c) || IsDigit(c) || c == ',' || c == '.' || IsExponentMark(c); }

}  // namespace

bool CheckFlatText(std::string_view text, MessageList& errors)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsFlatCharacter(text[i])) {
            errors.push_back("Вместо цифры обнаружен символ '" + std::string(CharacterAt(text, i)) + "'");
            return false;
        }
    }
    // A number literal: a run of digits, points and exponent marks, with a sign right after an
    // exponent mark. Only literals that are numbers yet too large for a double are refused here.
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsOperatorChar(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size()
               && (!IsOperatorChar(text[i]) || (i > start && IsExponentMark(text[i - 1]) && (text[i] == '+' || text[i] == '-'))))
            ++i;
        const std::string_view literal = text.substr(start, i - start);
        double ignored = 0;
        if (ReadDecimal(literal, ignored) == DecimalRead::TooLarge) {
            errors.push_back("Число слишком велико: '" + std::string(literal) + "'");
            return false;
        }
    }
    return true;
}

bool ApplyOperator(char op, double a, double b, double& value, MessageList& errors)
{
    long double exact = 0;
    switch (op) {
    case '^':
        if (a < 0 && !IsWhole(b)) {
            errors.push_back("Основание степени <0, а показатель степени нецелый");
            return false;
        }
        if (a == 0 && b < 0) {
            errors.push_back(kZeroNegativePowerMessage);
            return false;
        }
        exact = Power(a, b);
        break;
    case '*':
        exact = static_cast<long double>(a) * b;
        break;
    case '/':
        if (b == 0) {
            errors.push_back("Делить на ноль нельзя");
            return false;
        }
        exact = static_cast<long double>(a) / b;
        break;
    case '-':
        exact = static_cast<long double>(a) - b;
        break;
    default:
        exact = static_cast<long double>(a) + b;
        break;
    }
    return StoreResult(exact, value, errors);
}

bool ApplyFunction(EvaluatorFunction function, double& x, std::string_view decimalPoint, MessageList& errors)
{
    switch (function) {
    case EvaluatorFunction::Lg:
        if (!(x > 0)) {
            errors.push_back("Нельзя вычислить LG от неположительного числа " + FormatGeneral(x, 10, decimalPoint));
            return false;
        }
        return StoreResult(std::log10(static_cast<long double>(x)), x, errors);
    case EvaluatorFunction::Ln:
        if (!(x > 0)) {
            errors.push_back("Нельзя вычислить LN от неположительного числа " + FormatGeneral(x, 10, decimalPoint));
            return false;
        }
        return StoreResult(std::log(static_cast<long double>(x)), x, errors);
    case EvaluatorFunction::Abs:
        break;
    }
    return StoreResult(std::fabs(static_cast<long double>(x)), x, errors);
}

bool FindFunction(std::string_view window, EvaluatorFunction& function, std::size_t& nameLength)
{
    for (const FunctionName& candidate : kFunctionNames) {
        if (window.find(candidate.name) != std::string_view::npos) {
            function = candidate.function;
            nameLength = candidate.name.size();
            return true;
        }
    }
    return false;
}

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
    // was not evaluated: the value alone would be a wrong result.
    if (t != written)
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
            if (!EvaluateFlat(group, value, ctx) || !TextToNumber(value, x)) {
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
        if (!EvaluateFlat(group, value, ctx)) {
            if (ctx.errors.empty())
                ctx.errors.push_back("Невычисляемое выражение '" + group + "'");
            return false;
        }
        ReplaceAt(value, t, o, c - o + 1);
    }
    if (!EvaluateFlat(t, value, ctx)) {
        if (ctx.errors.empty())
            ctx.errors.push_back("Невычисляемое выражение '" + t + "'");
        return false;
    }
    result = value;
    return true;
}

}  // namespace prm
