// The number format and reader are hand-made for speed; these tests hold them to the standard
// library's exactly rounded conversions on many random values.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "core/evaluation/numbertext.h"

namespace prm {
namespace {

// The general format built from std::to_chars's correctly rounded scientific digits.
std::string ReferenceGeneral(double value, int digits)
{
    if (value == 0)
        return "0";
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, digits - 1).ptr;
    const std::string text(buffer, end);
    const std::size_t ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const int e = std::stoi(text.substr(ePos + 1)) + 1;  // value = 0.d1d2... x 10^e
    const int n = static_cast<int>(mantissa.size());
    std::string out = value < 0 ? "-" : "";
    if (e >= -3 && e <= digits) {
        if (e <= 0) {
            out += "0," + std::string(-e, '0') + mantissa;
        } else if (n <= e) {
            out += mantissa + std::string(e - n, '0');
        } else {
            out += mantissa.substr(0, e) + "," + mantissa.substr(e);
        }
    } else {
        out += mantissa.substr(0, 1);
        if (n > 1)
            out += "," + mantissa.substr(1);
        out += "E" + std::to_string(e - 1);
    }
    return out;
}

double RandomFinite(std::mt19937_64& rng)
{
    for (;;) {
        const std::uint64_t bits = rng();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            return value;
    }
}

TEST(NumberFormatRandom, MatchesCorrectlyRoundedDigits)
{
    std::mt19937_64 rng(20261212);
    std::uniform_real_distribution<double> everyday(-1e6, 1e6);
    for (int i = 0; i < 200000; ++i) {
        // Arbitrary bit patterns cover every exponent; everyday values cover the fixed notation.
        const double value = i % 2 == 0 ? RandomFinite(rng) : everyday(rng);
        for (int digits : {10, 15, 18}) {
            ASSERT_EQ(FormatGeneral(value, digits, ","), ReferenceGeneral(value, digits))
                << "value bits " << std::hexfloat << value << ", digits " << digits;
        }
    }
}

TEST(NumberFormatRandom, ReadsWhatItWritesAndAgreesWithFromChars)
{
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        const double value = RandomFinite(rng);
        const std::string text = FormatGeneral(value, 18, ".");
        double read = 0;
        ASSERT_TRUE(TextToNumber(text, read)) << text;
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(read, expected) << text;
        ASSERT_EQ(read, value) << text;  // 18 digits give the same double back
    }
}

}  // namespace
}  // namespace prm
