#include "core/evaluation/evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace prm {

namespace {

constexpr std::string_view kOperatorOrder = "^*/-+";

struct FunctionName {
    std::string_view name;
    EvaluatorFunction function;
};
constexpr FunctionName kFunctionNames[] = {
    {"LG", EvaluatorFunction::Lg}, {"LN", EvaluatorFunction::Ln}, {"ABS", EvaluatorFunction::Abs}};

// The character classes of a flat text, looked up once per character.
enum CharClass : unsigned char { kDigit = 1, kOperator = 2, kExponentMark = 4, kPoint = 8 };

constexpr std::array<unsigned char, 256> kCharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (char c = '0'; c <= '9'; ++c)
        classes[static_cast<unsigned char>(c)] = kDigit;
    for (const char c : {'^', '*', '/', '-', '+'})
        classes[static_cast<unsigned char>(c)] = kOperator;
    classes['E'] = classes['e'] = kExponentMark;
    classes[','] = classes['.'] = kPoint;
    return classes;
}();

bool HasClass(char c, unsigned char classes) { return (kCharClasses[static_cast<unsigned char>(c)] & classes) != 0; }
bool IsOperatorChar(char c) { return HasClass(c, kOperator); }
bool IsExponentMark(char c) { return HasClass(c, kExponentMark); }
bool IsDigit(char c) { return HasClass(c, kDigit); }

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

bool IsFlatCharacter(char c) { return HasClass(c, kDigit | kOperator | kExponentMark | kPoint); }

// Whether the final text of a flat evaluation is the last value written with nothing before it
// but plus signs, so that the value is the text's value.
bool IsValueWithPlusSigns(std::string_view text, std::string_view value)
{
    const std::size_t signs = text.find_first_not_of('+');
    return signs != std::string_view::npos && text.substr(signs) == value;
}

}  // namespace

bool CheckFlatText(std::string_view text, MessageList& errors)
{
    bool exponentMarks = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsFlatCharacter(text[i])) {
            errors.push_back("Вместо цифры обнаружен символ '" + std::string(CharacterAt(text, i)) + "'");
            return false;
        }
        exponentMarks = exponentMarks || IsExponentMark(text[i]);
    }
    // Only number literals too large for a double are refused here, and without an exponent
    // mark that takes more than 308 characters (DBL_MAX is about 1.8E308).
    if (!exponentMarks && text.size() <= 308)
        return true;
    // A number literal: a run of digits, points and exponent marks, with a sign right after an
    // exponent mark.
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsOperatorChar(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool exponentMark = false;
        while (i < text.size()
               && (!IsOperatorChar(text[i]) || (i > start && IsExponentMark(text[i - 1]) && (text[i] == '+' || text[i] == '-')))) {
            exponentMark = exponentMark || IsExponentMark(text[i]);
            ++i;
        }
        const std::string_view literal = text.substr(start, i - start);
        if (!exponentMark && literal.size() <= 308)
            continue;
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

namespace {

// An operator occurrence counts when a character of " ()0123456789" (or the start) precedes it
// and one of " ^*/-+(0123456789" (or the end) follows it. A flat text that passed the character
// check holds no blank and no parenthesis, so only digits remain on the left and digits and
// operators on the right.
bool IsRightOfOperator(char c) { return IsDigit(c) || IsOperatorChar(c); }

// The flat text being rewritten, held as a gap buffer: the characters before the cursor at the
// front of one buffer, the rest at its back, free room between. Every rewriting step works next
// to the cursor, so a step costs the length of its operands instead of the length of the text.
class GapText {
public:
    explicit GapText(std::string_view text)
    {
        const std::size_t room = 64 + text.size() / 16;
        buffer_.resize(room + text.size());
        data_ = buffer_.data();
        std::memcpy(data_ + room, text.data(), text.size());
        gapEnd_ = room;
    }

    std::size_t size() const { return buffer_.size() - (gapEnd_ - gapStart_); }

    char at(std::size_t pos) const  // 1-based, 1 <= pos <= size()
    {
        const std::size_t i = pos - 1;
        return data_[i < gapStart_ ? i : i + (gapEnd_ - gapStart_)];
    }

    // Replaces positions from..to (clipped at the end) by `text`; the cursor ends up before it.
    void Replace(std::size_t from, std::size_t to, std::string_view text)
    {
        to = std::min(to, size());
        if (gapStart_ < from - 1 || gapStart_ > to)
            MoveGap(from - 1);
        gapEnd_ += to - gapStart_;
        gapStart_ = from - 1;
        if (gapEnd_ - gapStart_ < text.size())
            Grow(text.size());
        gapEnd_ -= text.size();
        std::memcpy(data_ + gapEnd_, text.data(), text.size());
    }

    // The first position from `from` on that holds `c`, or 0.
    std::size_t Find(char c, std::size_t from) const
    {
        const std::size_t n = size();
        std::size_t i = from - 1;
        if (i >= n)
            return 0;
        if (i < gapStart_) {
            if (const void* hit = std::memchr(data_ + i, c, gapStart_ - i))
                return std::size_t(static_cast<const char*>(hit) - data_) + 1;
            i = gapStart_;
        }
        const std::size_t gap = gapEnd_ - gapStart_;
        if (const void* hit = std::memchr(data_ + i + gap, c, n - i))
            return std::size_t(static_cast<const char*>(hit) - data_) - gap + 1;
        return 0;
    }

    std::string_view Stretch(std::size_t from, std::size_t to)  // 1-based, inclusive
    {
        MoveGap(to);
        return {data_ + from - 1, to - from + 1};
    }

    std::string_view Whole() { return Stretch(1, size()); }

private:
    void MoveGap(std::size_t cursor)
    {
        if (cursor < gapStart_) {
            const std::size_t count = gapStart_ - cursor;
            std::memmove(data_ + gapEnd_ - count, data_ + cursor, count);
            gapStart_ -= count;
            gapEnd_ -= count;
        } else if (cursor > gapStart_) {
            const std::size_t count = cursor - gapStart_;
            std::memmove(data_ + gapStart_, data_ + gapEnd_, count);
            gapStart_ += count;
            gapEnd_ += count;
        }
    }

    void Grow(std::size_t needed)
    {
        const std::size_t tail = buffer_.size() - gapEnd_;
        const std::size_t room = needed + 64 + size() / 16;
        std::string grown(gapStart_ + room + tail, '\0');
        std::memcpy(grown.data(), data_, gapStart_);
        std::memcpy(grown.data() + gapStart_ + room, data_ + gapEnd_, tail);
        buffer_ = std::move(grown);
        data_ = buffer_.data();
        gapEnd_ = gapStart_ + room;
    }

    std::string buffer_;
    char* data_ = nullptr;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
};

// The steps of a flat evaluation as whole texts of the expression around it. A step's text is
// written once another step follows it: the last step's 15-digit value gives way to the
// caller's text with the result's 18 digits, which is what the evaluation goes on with.
struct FlatTrace {
    std::vector<std::string>* steps;
    std::string_view before;
    std::string_view after;
    std::string pending;

    void Step(std::string_view flat)
    {
        Flush();
        pending.reserve(before.size() + flat.size() + after.size());
        pending.append(before).append(flat).append(after);
    }
    // The text the evaluation failed on is the last step.
    void Flush()
    {
        if (!pending.empty())
            steps->push_back(std::move(pending));
        pending.clear();
    }
};

// Each step replaces "a op b" by the 15-digit text of its value and the search for the next
// occurrence starts over from the beginning. Nothing before the replaced stretch changes except
// the qualification of the character just before it, so the search resumes there; whether the
// text is one signed number is settled by its first operator character after position 1 that
// no exponent mark precedes, which is remembered until a step reaches that far left.
bool RewriteFlat(std::string_view t, std::string& result, MathContext& ctx, FlatTrace* trace)
{
    GapText text(t);
    bool found = false;
    double v = 0;
    std::string written;
    std::size_t firstOperator = 0;  // 0: not known
    for (const char c : kOperatorOrder) {
        std::size_t resume = 2;
        for (;;) {
            const std::size_t n = text.size();
            const bool leadingSign = text.at(1) == c && (n == 1 || IsRightOfOperator(text.at(2)));
            if (leadingSign) {
                if (firstOperator == 0) {
                    firstOperator = n + 1;
                    for (std::size_t i = 2; i <= n; ++i) {
                        if (IsOperatorChar(text.at(i)) && !IsExponentMark(text.at(i - 1))) {
                            firstOperator = i;
                            break;
                        }
                    }
                }
                double whole = 0;
                if (firstOperator > n && TextToNumber(text.Whole(), whole)) {
                    result.clear();
                    AppendGeneral(result, whole, 18, ctx.decimalPoint);
                    return true;
                }
            }
            // With a leading sign the operator is searched in the rest of the text, whose first
            // character has nothing before it.
            std::size_t p = 0;
            for (std::size_t i = text.Find(c, resume); i != 0; i = text.Find(c, i + 1)) {
                if (((leadingSign && i == 2) || IsDigit(text.at(i - 1))) && (i == n || IsRightOfOperator(text.at(i + 1)))) {
                    p = i;
                    break;
                }
            }
            if (p == 0)
                break;
            found = true;
            std::size_t j = p;
            do {
                --j;
            } while (!(j <= 1 || (IsOperatorChar(text.at(j - 1)) && !(j >= 3 && IsExponentMark(text.at(j - 2))))));
            if (j > 1 && !(j >= 3 && IsDigit(text.at(j - 2))))
                --j;
            std::size_t k = p + 1;
            while (k <= n) {
                if (k + 1 <= n && IsOperatorChar(text.at(k + 1)) && !IsExponentMark(text.at(k)))
                    break;
                ++k;
            }
            double a = 0;
            double b = 0;
            const bool applied = TextToNumber(text.Stretch(j, p - 1), a) && p + 1 <= n
                                 && TextToNumber(text.Stretch(p + 1, std::min(k, n)), b)
                                 && ApplyOperator(c, a, b, v, ctx.errors);
            if (!applied) {
                if (trace != nullptr)
                    trace->Flush();
                return false;
            }
            written.clear();
            AppendGeneral(written, v, 15, ctx.decimalPoint);
            text.Replace(j, k, written);
            if (trace != nullptr)
                trace->Step(text.Whole());
            if (j <= firstOperator)
                firstOperator = 0;
            resume = std::max<std::size_t>(2, j - 1);
        }
    }
    if (!found) {
        result.assign(text.Whole());
        return true;
    }
    // Anything left beside the last value (an operator that never qualified, as in "1+2*.5")
    // was not evaluated: the value alone would be a wrong result. Plus signs before it (the "+"
    // of "+-4", what "+-5+1" comes to) change nothing; a minus sign would.
    if (!IsValueWithPlusSigns(text.Whole(), written)) {
        if (trace != nullptr)
            trace->Flush();
        return false;
    }
    result.clear();
    AppendGeneral(result, v, 18, ctx.decimalPoint);
    return true;
}

}  // namespace

namespace {

bool EvaluateFlatTraced(std::string_view text, std::string& result, MathContext& ctx, FlatTrace* trace)
{
    if (text.empty())
        return false;
    if (text.front() == '(')
        text.remove_prefix(1);
    if (!text.empty() && text.back() == ')')
        text.remove_suffix(1);
    std::string stripped;
    if (text.find(' ') != std::string_view::npos) {
        stripped = StripBlanks(text);
        text = stripped;
    }
    if (text.empty())
        return false;
    if (!CheckFlatText(text, ctx.errors))
        return false;
    return RewriteFlat(text, result, ctx, trace);
}

}  // namespace

bool EvaluateFlat(std::string_view text, std::string& result, MathContext& ctx)
{
    return EvaluateFlatTraced(text, result, ctx, nullptr);
}

namespace {

// EvaluateFlat, or the value it gave for the same text before with this context. Texts longer
// than any formula's are neither looked up nor kept.
// With a trace, `before` and `after` are the text around `text` in the expression.
bool EvaluateFlatRemembered(std::string_view text, std::string& result, MathContext& ctx,
                            std::string_view before = {}, std::string_view after = {})
{
    constexpr std::size_t kLongestRemembered = 1000;
    if (ctx.trace != nullptr) {
        FlatTrace trace{ctx.trace, before, after, {}};
        return EvaluateFlatTraced(text, result, ctx, &trace);
    }
    if (text.size() > kLongestRemembered)
        return EvaluateFlat(text, result, ctx);
    const auto known = ctx.flatValues.find(text);
    if (known != ctx.flatValues.end()) {
        result = known->second;
        return true;
    }
    if (!EvaluateFlat(text, result, ctx))
        return false;
    if (ctx.flatValues.size() >= 8192)  // a calculation has a few thousand; a long session more
        ctx.flatValues.clear();
    ctx.flatValues.emplace(text, result);
    return true;
}

}  // namespace

bool EvaluateExpression(std::string_view text, std::string& result, MathContext& ctx)
{
    if (text.empty())
        return false;
    std::string stripped;
    std::string_view t = text;
    if (t.find(' ') != std::string_view::npos) {
        stripped = StripBlanks(text);
        t = stripped;
    }
    if (t.empty()) {
        ctx.errors.push_back("Ошибка при расстановке скобок");
        return false;
    }
    const auto opening = static_cast<std::size_t>(std::count(t.begin(), t.end(), '('));
    const auto closing = static_cast<std::size_t>(std::count(t.begin(), t.end(), ')'));
    if (opening != closing) {
        ctx.errors.push_back("Количества левых \"(\" и правых \")\" скобок не равны");
        return false;
    }
    if (t.find("()") != std::string_view::npos) {
        ctx.errors.push_back("Найдены пустые скобки ( )");
        return false;
    }
    if (ctx.flatValuesPoint != ctx.decimalPoint) {
        ctx.flatValues.clear();
        ctx.flatValuesPoint = ctx.decimalPoint;
    }
    // The text as rewritten so far is `done` followed by the unread rest of `t`. The first ")"
    // closes the group that opens at the last "(" in `done`: a stack of their positions finds
    // it without a search, and a replaced group holds no parenthesis, so the next ")" is
    // simply the next one in `t`.
    std::string done;
    done.reserve(t.size());
    std::vector<std::size_t> opens;  // 1-based positions of "(" in `done`
    std::string value;
    // With a trace: the whole text after a step, `done` followed by what is left of `t`.
    const auto traceStep = [&ctx, &done](std::string_view rest) {
        std::string step = done;
        step.append(rest);
        if (ctx.trace->empty() || ctx.trace->back() != step)
            ctx.trace->push_back(std::move(step));
    };
    if (ctx.trace != nullptr)
        ctx.trace->emplace_back(t);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch == '(') {
            done.push_back(ch);
            opens.push_back(done.size());
            continue;
        }
        if (ch != ')') {
            // The run up to the next parenthesis goes over as it is.
            std::size_t end = i + 1;
            while (end < t.size() && t[end] != '(' && t[end] != ')')
                ++end;
            done.append(t, i, end - i);
            i = end - 1;
            continue;
        }
        std::size_t o = 1;
        if (!opens.empty()) {
            o = opens.back();
            opens.pop_back();
        }
        // The group with its "(" (when there is one) but without the ")", which the flat
        // evaluation would drop anyway: `done` never holds a ")".
        const std::string_view group = std::string_view(done).substr(o - 1);
        const auto groupText = [group] { return std::string(group) + ")"; };

        EvaluatorFunction function{};
        std::size_t nameLength = 0;
        bool isFunction = false;
        if (o >= 2 && done[o - 2] != '(') {
            if (o < 5) {
                // The first four characters of the whole text, which may reach past the group.
                std::string window = done.substr(0, 4);
                window.append(t.substr(i, 4 - window.size()));
                isFunction = FindFunction(window, function, nameLength);
            } else {
                isFunction = FindFunction(std::string_view(done).substr(o - 5, 4), function, nameLength);
            }
        }
        const std::string_view before = std::string_view(done).substr(0, o);
        const std::string_view rest = t.substr(i);  // from the group's ")"
        if (isFunction) {
            double x = 0;
            if (!EvaluateFlatRemembered(group, value, ctx, before, rest) || !TextToNumber(value, x)) {
                if (ctx.errors.empty())
                    ctx.errors.push_back("Невычисляемый аргумент '" + groupText() + "'");
                return false;
            }
            if (ctx.trace != nullptr) {
                // The argument's value, on which the function is applied (or fails).
                std::string step = std::string(before) + value + std::string(rest);
                if (ctx.trace->empty() || ctx.trace->back() != step)
                    ctx.trace->push_back(std::move(step));
            }
            if (!ApplyFunction(function, x, ctx.decimalPoint, ctx.errors))
                return false;
            const std::size_t from = o > nameLength ? o - nameLength : 1;
            done.resize(from - 1);
            while (!opens.empty() && opens.back() >= from)
                opens.pop_back();
            AppendGeneral(done, x, 15, ctx.decimalPoint);
            if (ctx.trace != nullptr)
                traceStep(t.substr(i + 1));
            continue;
        }
        if (!EvaluateFlatRemembered(group, value, ctx, before, rest)) {
            if (ctx.errors.empty())
                ctx.errors.push_back("Невычисляемое выражение '" + groupText() + "'");
            return false;
        }
        done.resize(o - 1);
        done += value;
        if (ctx.trace != nullptr)
            traceStep(t.substr(i + 1));
    }
    if (!EvaluateFlatRemembered(done, value, ctx)) {
        if (ctx.errors.empty())
            ctx.errors.push_back("Невычисляемое выражение '" + done + "'");
        return false;
    }
    if (ctx.trace != nullptr && ctx.trace->back() != value)
        ctx.trace->push_back(value);
    result = value;
    return true;
}

}  // namespace prm
