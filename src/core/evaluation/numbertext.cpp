#include "core/evaluation/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace prm {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters of code 32 or less count as blanks at the ends of a number text; UTF-8 lead and
// continuation bytes are all above 127, so they are never taken for blanks.
bool IsLowControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimLowControls(std::string_view text)
{
    while (!text.empty() && IsLowControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsLowControl(text.back()))
        text.remove_suffix(1);
    return text;
}

// Position of the decimal point of a value given the shape of its text, used only to tell an
// overflow from an underflow when the conversion reports a value out of range.
bool IsHugeMagnitude(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // value = 0.(first significant digit)... * 10^(order + exponent)
    long long order = 0;
    bool seenNonZero = false;
    bool inFraction = false;
    for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') {
            inFraction = true;
        } else if (seenNonZero || c != '0') {
            if (!inFraction)
                ++order;
            seenNonZero = true;
        } else if (inFraction) {
            --order;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        for (; i < text.size(); ++i)
            exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    return order + exponent > 0;
}

}  // namespace

std::uintmax_t FileSizeOf(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    if (path.empty() || !fs::is_regular_file(file, ec) || ec)
        return 0;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return 0;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

bool IsDecimalSyntax(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++digits;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i == n)
        return true;
    if (text[i] != 'E' && text[i] != 'e')
        return false;
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i == n)
        return false;
    for (; i < n; ++i) {
        if (!IsDigit(text[i]))
            return false;
    }
    return true;
}

DecimalRead ReadDecimal(std::string_view text, double& value)
{
    // Whole numbers of up to 15 digits, the commonest texts by far, are exact in a double.
    if (!text.empty() && text.size() <= 16) {
        const bool negative = text.front() == '-';
        std::size_t i = negative || text.front() == '+' ? 1 : 0;
        if (i < text.size() && text.size() - i <= 15) {
            std::int64_t whole = 0;
            for (; i < text.size() && IsDigit(text[i]); ++i)
                whole = whole * 10 + (text[i] - '0');
            if (i == text.size() && text.size() > (negative || text.front() == '+' ? 1U : 0U)) {
                value = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
                return DecimalRead::Ok;
            }
        }
    }
    if (!IsDecimalSyntax(text))
        return DecimalRead::NotANumber;
    // std::from_chars takes neither "+" nor ",", and never looks at the process locale.
    std::array<char, 64> small{};
    std::string large;
    char* buffer = small.data();
    if (text.size() > small.size()) {
        large.resize(text.size());
        buffer = large.data();
    }
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 && c == '+')
            continue;
        buffer[length++] = c == ',' ? '.' : c;
    }
    double parsed = 0;
    const auto [end, ec] = std::from_chars(buffer, buffer + length, parsed, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (IsHugeMagnitude(text))
            return DecimalRead::TooLarge;
        // Too small for a double: the nearest double is zero.
        value = text.front() == '-' ? -0.0 : 0.0;
        return DecimalRead::Ok;
    }
    if (ec != std::errc() || end != buffer + length)
        return DecimalRead::NotANumber;
    value = parsed;
    return DecimalRead::Ok;
}

bool TextToNumber(std::string_view text, double& value, MessageList* report)
{
    const std::string_view trimmed = TrimLowControls(text);
    if (ReadDecimal(trimmed, value) == DecimalRead::Ok)
        return true;
    if (report) {
        std::string shown(trimmed);
        std::replace(shown.begin(), shown.end(), ',', '.');
        report->push_back("Ошибка при переводе строки \"" + shown + "\" в число");
    }
    return false;
}

std::string TrimDecimals(std::string_view text, int significant, int maxFraction)
{
    double ignored = 0;
    if (!TextToNumber(text, ignored) || text.find_first_of("Ee") != std::string_view::npos)
        return std::string(text);
    const std::size_t separator = text.find_first_of(".,");
    if (separator == std::string_view::npos)
        return std::string(text);
    const std::size_t fractionLength =
        std::min<std::size_t>(text.size() - separator - 1, static_cast<std::size_t>(std::max(maxFraction, 0)));
    const std::string_view fraction = text.substr(separator + 1, fractionLength);
    const std::size_t firstNonZero = fraction.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos)
        return std::string(text.substr(0, separator));
    const std::size_t keep =
        std::min(fraction.size(), firstNonZero + static_cast<std::size_t>(std::max(significant, 1)));
    return std::string(text.substr(0, separator + 1 + keep));
}

std::size_t WholeWordPos(std::string_view word, std::string_view text, std::string_view left,
                         std::string_view right)
{
    if (word.empty() || text.empty())
        return 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(word, from);
        if (at == std::string_view::npos)
            return 0;
        const std::size_t end = at + word.size();
        const bool leftOk = at == 0 || left.find(text[at - 1]) != std::string_view::npos;
        const bool rightOk = end == text.size() || right.find(text[end]) != std::string_view::npos;
        if (leftOk && rightOk)
            return at + 1;
        from = end;
    }
}

std::string StripBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != ' ')
            out.push_back(c);
    }
    return out;
}

void ReplaceAt(std::string_view insert, std::string& target, std::size_t pos, std::size_t length)
{
    if (pos >= 1 && pos <= target.size())
        target.erase(pos - 1, length);
    const std::size_t at = pos < 1 ? 0 : std::min(pos - 1, target.size());
    target.insert(at, insert);
}

std::string FormatGeneral(long double value, int digits, std::string_view decimalPoint)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    const int precision = std::clamp(digits, 1, 18);

    // Whole values that fit the digits are written as they are: the commonest case by far.
    if (std::fabs(value) < 1e15L && std::trunc(value) == value) {
        auto whole = static_cast<std::int64_t>(std::fabs(value));
        std::array<char, 20> reversed{};
        std::size_t count = 0;
        for (; whole != 0; whole /= 10)
            reversed[count++] = static_cast<char>('0' + whole % 10);
        if (static_cast<int>(count) <= precision) {
            std::string out;
            out.reserve(count + 1);
            if (value < 0)
                out.push_back('-');
            while (count != 0)
                out.push_back(reversed[--count]);
            return out;
        }
    }

    // Correctly rounded digits d1.d2...dP and the exponent, independent of the locale. Values
    // that are doubles (all of the evaluator's) take the quicker double conversion.
    std::array<char, 64> buffer;
    const long double magnitude = std::fabs(value);
    const auto asDouble = static_cast<double>(magnitude);
    const auto converted =
        static_cast<long double>(asDouble) == magnitude
            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), asDouble,
                            std::chars_format::scientific, precision - 1)
            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                            std::chars_format::scientific, precision - 1);
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(converted.ptr - buffer.data()));

    const std::size_t exponentAt = scientific.find('e');
    std::string significand;
    for (const char c : scientific.substr(0, exponentAt)) {
        if (c != '.')
            significand.push_back(c);
    }
    while (significand.size() > 1 && significand.back() == '0')
        significand.pop_back();
    int exponent10 = 0;
    std::string_view exponentText = scientific.substr(exponentAt + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent10);

    // value = 0.d1d2...dn * 10^e
    const int e = exponent10 + 1;
    const int n = static_cast<int>(significand.size());
    std::string out;
    if (value < 0)
        out.push_back('-');
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            out += '0';
            out += decimalPoint;
            out.append(static_cast<std::size_t>(-e), '0');
            out += significand;
        } else if (n <= e) {
            out += significand;
            out.append(static_cast<std::size_t>(e - n), '0');
        } else {
            out.append(significand, 0, static_cast<std::size_t>(e));
            out += decimalPoint;
            out.append(significand, static_cast<std::size_t>(e));
        }
    } else {
        out.push_back(significand[0]);
        if (n > 1) {
            out += decimalPoint;
            out.append(significand, 1);
        }
        out.push_back('E');
        const int shown = e - 1;
        if (shown < 0)
            out.push_back('-');
        out += std::to_string(shown < 0 ? -shown : shown);
    }
    return out;
}

}  // namespace prm
