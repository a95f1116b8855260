// Decimal conversion both ways: exact answers worked out by hand, and on
// x86-64 the C library's correctly rounded conversions on the x87 format
// (printf's digits, strtold's values) over the whole range, on texts of
// thousands of digits and on exact halfway points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "decimal_conversion.h"
#include "x87_reference.h"

namespace linkage {
namespace {

TEST(DecimalConversion, LeadingDigitsTable) {
    struct Case {
        std::uint64_t numerator;
        std::int64_t denominator;
        const char* digits;
        int exponent;
    };
    const Case cases[] = {
        {1, 8, "125000000000000000", 0},
        {10, 62, "161290322580645161", 0},
        {1, 3, "333333333333333333", 0},
        {2, 3, "666666666666666667", 0},
        {1000000, 1, "100000000000000000", 7},
        {1234567890123456785, 1, "123456789012345678", 19},  // tie, to even
        {1234567890123456795, 1, "123456789012345680", 19},  // tie, to even (up)
        {999999999999999999, 1, "999999999999999999", 18},
        {9999999999999999995u, 1, "100000000000000000", 20},
    };
    for (const Case& c : cases) {
        const SoftExtended x = c.denominator == 1
                                   ? SoftExtended::FromScaled(false, static_cast<std::uint64_t>(c.numerator), 0)
                                   : SoftExtended(static_cast<std::int64_t>(c.numerator)) / SoftExtended(c.denominator);
        const DecimalDigits18 d = LeadingDecimalDigits(x);
        EXPECT_EQ(std::string(d.digits.begin(), d.digits.end()), c.digits) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(d.exponent, c.exponent) << c.numerator << "/" << c.denominator;
    }
}

TEST(DecimalConversion, DecimalTextsWithExactAnswers) {
    struct Case {
        const char* intDigits;
        const char* fracDigits;
        std::int64_t exponent;
        float single;
        bool overflow;
    };
    const Case cases[] = {
        {"0", "2", 0, 0.2f, false},      {"", "05", 0, 0.05f, false},
        {"1", "", -50, 0.0f, false},     {"1", "", 5000, 0.0f, true},
        {"0000", "25", 0, 0.25f, false}, {"1", "18", 4932, 0.0f, false},  // just below the largest extended
        {"1", "19", 4932, 0.0f, true},                                    // just above it
    };
    for (const Case& c : cases) {
        bool overflow = false;
        const SoftExtended x = DecimalToExtended(false, c.intDigits, c.fracDigits, c.exponent, overflow);
        EXPECT_EQ(overflow, c.overflow) << c.intDigits << "." << c.fracDigits << "e" << c.exponent;
        if (!c.overflow && c.exponent < 4000) {
            EXPECT_EQ(x.ToFloat(), c.single) << c.intDigits << "." << c.fracDigits << "e" << c.exponent;
        }
    }
    // A ten-million-digit text: 0.1999...9 (all nines) rounds to the
    // extended value nearest 0.2, and tiny texts keep their sign.
    const std::string nines(10'000'000, '9');
    bool overflow = false;
    const SoftExtended nearly = DecimalToExtended(false, "0", "1" + nines, 0, overflow);
    EXPECT_FALSE(overflow);
    EXPECT_EQ(nearly, DecimalToExtended(false, "0", "2", 0, overflow));
    const std::string zeros(10'000'000, '0');
    const SoftExtended tiny = DecimalToExtended(true, "", zeros + "1", 0, overflow);
    EXPECT_TRUE(tiny.IsZero());
    EXPECT_TRUE(tiny.Negative());
}

#ifdef LINKAGE_HAVE_X87

using x87::Describe;
using x87::FromLongDouble;
using x87::Operands;
using x87::SameBits;
using x87::Samples;
using x87::ToLongDouble;

// Compares the digits of `v` with what the C library prints for it.
::testing::AssertionResult DigitsLikePrintf(long double v) {
    const x87::PrintedDigits expected = x87::PrintDigits(v);
    const DecimalDigits18 d = LeadingDecimalDigits(FromLongDouble(v));
    const std::string digits(d.digits.begin(), d.digits.end());
    if (digits != expected.digits || d.exponent != expected.exponent) {
        return ::testing::AssertionFailure() << digits << " e" << d.exponent << " instead of " << expected.digits
                                             << " e" << expected.exponent << " for " << Describe(v);
    }
    return ::testing::AssertionSuccess();
}

TEST(DecimalConversionAgainstX87, LeadingDigitsMatchPrintf) {
    Operands operands(99);
    const long samples = Samples(200'000);
    for (long n = 0; n < samples; ++n) {
        long double v = std::fabs(n % 2 ? operands.Anywhere() : operands.Any());
        if (n % 5 == 0) v = std::trunc(static_cast<long double>(operands.Bits()) / 10) * 10 + 5;  // 18-digit ties
        if (v == 0 || std::isinf(v)) continue;
        ASSERT_TRUE(DigitsLikePrintf(v));
    }
}

// The values the program writes with two decimals: quotients of counts,
// single-precision chi-squares, and values a hair either side of the points
// where the two decimals or six significant digits change.
TEST(DecimalConversionAgainstX87, LeadingDigitsOfTheValuesTheProgramWrites) {
    std::mt19937_64 rng(17);
    const long samples = Samples(400'000);
    for (long n = 0; n < samples; ++n) {
        long double v = 0;
        switch (n % 4) {
            case 0: {
                const auto r = static_cast<std::int64_t>(rng() >> (24 + rng() % 40));
                const auto t = r + static_cast<std::int64_t>(rng() >> (24 + rng() % 40)) + 1;
                v = static_cast<long double>(r) / static_cast<long double>(t);
                break;
            }
            case 1: {
                std::uint32_t bits = static_cast<std::uint32_t>(rng()) & 0x7FFFFFFFu;
                if (bits >= 0x7F800000u) bits = 0x3F800000u;
                float f;
                std::memcpy(&f, &bits, sizeof f);
                v = f;
                break;
            }
            default: {
                // Near k / 200 x 10^j, where the kept digits change.
                const long double base = static_cast<long double>(rng() % 2000000) * 0.005L;
                v = std::nextafter(base * std::pow(10.0L, static_cast<int>(rng() % 12) - 4), rng() % 2 ? 0.0L : 1e40L);
            }
        }
        if (v == 0 || std::isinf(v)) continue;
        ASSERT_TRUE(DigitsLikePrintf(v));
    }
}

// Checks one decimal text against strtold, both the value's bits and the
// overflow report.
::testing::AssertionResult ReadsLikeStrtold(bool negative, const std::string& intDigits, const std::string& fracDigits,
                                            std::int64_t exponent) {
    const std::string text = (negative ? "-" : "") + intDigits + "." + fracDigits + "e" + std::to_string(exponent);
    bool expectedOverflow = false;
    const long double expected = x87::Strtold(text, expectedOverflow);
    bool overflow = false;
    const SoftExtended x = DecimalToExtended(negative, intDigits, fracDigits, exponent, overflow);
    if (overflow != expectedOverflow) {
        return ::testing::AssertionFailure() << "overflow " << overflow << " for " << text.substr(0, 200);
    }
    if (!SameBits(x, expected)) {
        return ::testing::AssertionFailure() << Describe(ToLongDouble(x)) << " instead of " << Describe(expected)
                                             << " for " << text.substr(0, 200) << (text.size() > 200 ? "..." : "");
    }
    return ::testing::AssertionSuccess();
}

std::string RandomDigits(std::mt19937_64& rng, std::size_t n) {
    std::string s(n, '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    return s;
}

TEST(DecimalConversionAgainstX87, ShortDecimalTextsOverTheWholeRange) {
    std::mt19937_64 rng(5);
    const long samples = Samples(300'000);
    for (long n = 0; n < samples; ++n) {
        const std::size_t length = 1 + rng() % 60;
        const std::string digits = RandomDigits(rng, length);
        const std::size_t split = rng() % (length + 1);
        // Leading decimal exponents from below the subnormals to beyond the largest value.
        const auto exponent = static_cast<std::int64_t>(rng() % 9930) - 4975 - static_cast<std::int64_t>(split) +
                              static_cast<std::int64_t>(length);
        ASSERT_TRUE(ReadsLikeStrtold(rng() % 2 != 0, digits.substr(0, split), digits.substr(split), exponent));
    }
}

TEST(DecimalConversionAgainstX87, LongDecimalTexts) {
    std::mt19937_64 rng(11);
    for (int n = 0; n < Samples(300); ++n) {
        const std::string digits = RandomDigits(rng, 1000 + rng() % 20000);
        const auto exponent = static_cast<std::int64_t>(rng() % 9900) - 4950 - static_cast<std::int64_t>(digits.size());
        ASSERT_TRUE(ReadsLikeStrtold(false, "", digits, exponent + static_cast<std::int64_t>(digits.size())));
    }
}

// The exact decimal text of a long double (glibc prints it in full), with
// 16,501 fraction digits: enough for half of the smallest subnormal.
std::string ExactFixed(long double v) {
    const int n = std::snprintf(nullptr, 0, "%.16501Lf", v);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.16501Lf", v);
    text.pop_back();
    return text;
}

// Half the sum of two non-negative fixed texts with the same number of
// fraction digits; the last fraction digit of both must be 0.
std::string Midpoint(const std::string& a, const std::string& b) {
    std::string x = a;
    std::string y = b;
    const std::size_t width = std::max(x.size(), y.size()) + 1;
    x.insert(0, width - x.size(), '0');
    y.insert(0, width - y.size(), '0');
    int carry = 0;
    for (std::size_t i = width; i-- > 0;) {
        if (x[i] == '.') continue;
        const int s = (x[i] - '0') + (y[i] - '0') + carry;
        x[i] = static_cast<char>('0' + s % 10);
        carry = s / 10;
    }
    int rest = 0;
    for (char& c : x) {
        if (c == '.') continue;
        const int d = rest * 10 + (c - '0');
        c = static_cast<char>('0' + d / 2);
        rest = d % 2;
    }
    return x;
}

// Texts of thousands of digits that sit exactly on a halfway point between
// two neighbouring extended values, or one digit in the last place either
// side of it, where only the last of the digits decides the rounding.
TEST(DecimalConversionAgainstX87, HalfwayTextsOfThousandsOfDigits) {
    Operands operands(3);
    for (int n = 0; n < Samples(120); ++n) {
        long double a = std::fabs(operands.Anywhere());
        if (n % 3 == 0) a = std::ldexp(a, -16400 - std::ilogb(a));  // deep in the subnormals and just above
        if (std::isinf(a) || a == std::numeric_limits<long double>::max()) continue;
        const long double next = std::nextafter(a, std::numeric_limits<long double>::infinity());
        if (std::isinf(next)) continue;
        const std::string half = Midpoint(ExactFixed(a), ExactFixed(next));
        const std::size_t point = half.find('.');
        std::string intDigits = half.substr(0, point);
        intDigits.erase(0, std::min(intDigits.find_first_not_of('0'), intDigits.size() - 1));
        std::string fracDigits = half.substr(point + 1);
        while (!fracDigits.empty() && fracDigits.back() == '0') fracDigits.pop_back();
        ASSERT_TRUE(ReadsLikeStrtold(false, intDigits, fracDigits, 0)) << "halfway above " << Describe(a);
        ASSERT_TRUE(ReadsLikeStrtold(false, intDigits, fracDigits + "000000001", 0))
            << "above halfway, " << Describe(a);
        // One unit less in the last digit (borrowing through zeros).
        std::string below = intDigits + fracDigits;
        std::size_t i = below.size();
        while (i-- > 0 && below[i] == '0') below[i] = '9';
        below[i] = static_cast<char>(below[i] - 1);
        ASSERT_TRUE(
            ReadsLikeStrtold(false, below.substr(0, intDigits.size()), below.substr(intDigits.size()) + "999", 0))
            << "below halfway, " << Describe(a);
    }
}

#endif  // LINKAGE_HAVE_X87

}  // namespace
}  // namespace linkage
