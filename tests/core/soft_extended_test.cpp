// The software extended arithmetic against the x87 unit itself: every
// operation on many random operands from the ranges the program reaches,
// hard cases of rounding, and decimal texts against glibc's strtold. On
// processors without the x87 format only the checks with exact expected
// values run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "extended.h"
#include "x87_reference.h"

namespace linkage {
namespace {

// The random checks run this many times fewer samples when the build (the
// sanitizer build) or the environment asks for it.
#ifndef LINKAGE_SAMPLE_DIVISOR
#define LINKAGE_SAMPLE_DIVISOR 1
#endif
long Samples(long n) {
    long divisor = LINKAGE_SAMPLE_DIVISOR;
    if (const char* text = std::getenv("LINKAGE_SAMPLE_DIVISOR")) divisor = std::max(1L, std::atol(text));
    return std::max(1L, n / divisor);
}

std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST(Extended, ExactConversionsAndFields) {
    const SoftExtended one(std::int64_t{1});
    EXPECT_EQ(one.BiasedExponent(), 16383);
    EXPECT_EQ(one.Significand(), std::uint64_t{1} << 63);
    const SoftExtended min(std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(min.Negative());
    EXPECT_EQ(min.BiasedExponent(), 16383 + 63);
    EXPECT_EQ(min.Significand(), std::uint64_t{1} << 63);
    EXPECT_EQ(SoftExtended(0.2f).ToFloat(), 0.2f);
    EXPECT_EQ(FloatBits(SoftExtended(-0.0f).ToFloat()), 0x80000000u);
    EXPECT_EQ(SoftExtended(std::numeric_limits<float>::denorm_min()).ToFloat(), std::numeric_limits<float>::denorm_min());
    // Smallest subnormal extended, and its fields round-tripped.
    const SoftExtended tiny = SoftExtended::FromScaled(false, 1, -16445);
    EXPECT_EQ(tiny.BiasedExponent(), 0);
    EXPECT_EQ(tiny.Significand(), 1u);
    EXPECT_EQ(SoftExtended::FromFields(false, 0, 1), tiny);
    EXPECT_TRUE(SoftExtended::FromScaled(false, 1, -16447).IsZero());
    EXPECT_EQ(SoftExtended::FromScaled(false, 3, -16447), tiny);  // 0.75 of the last bit rounds up
    EXPECT_TRUE(SoftExtended::FromScaled(false, 1, 16384).IsInfinite());
    // Division and sums that must be exact.
    EXPECT_EQ(SoftExtended(std::int64_t{10}) / SoftExtended(std::int64_t{62}) * SoftExtended(std::int64_t{62}),
              SoftExtended(std::int64_t{10}));
    EXPECT_EQ(SoftExtended(std::int64_t{7}) - SoftExtended(std::int64_t{7}), SoftExtended());
    EXPECT_FALSE((SoftExtended(std::int64_t{7}) - SoftExtended(std::int64_t{7})).Negative());
    EXPECT_TRUE((SoftExtended(std::int64_t{0}) / SoftExtended(std::int64_t{0})).IsNaN());
}

TEST(Extended, RoundsToSingleAtTheBoundaries) {
    struct Case {
        UWide magnitude;
        std::int64_t exponent2;
        std::uint32_t bits;
    };
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    const Case cases[] = {
        {(std::uint64_t{1} << 25) - 1, 103, 0x7F800000u},             // 2^128 - 2^103: infinity
        {~std::uint64_t{0} - (std::uint64_t{1} << 39), 64, 0x7F7FFFFFu},  // one extended step below: FLT_MAX
        {(std::uint64_t{1} << 24) - 1, 104, 0x7F7FFFFFu},             // FLT_MAX itself
        {1, -150, 0x00000000u},                                       // half the smallest subnormal: tie to even, 0
        {(kTop) + 1, -150 - 63, 0x00000001u},                         // a hair above the half: 2^-149
        {kTop - 1 + kTop, -150 - 64, 0x00000000u},                    // a hair below the half: 0
        {3, -151, 0x00000001u},                                       // 0.75 of 2^-149
        {3, -150, 0x00000002u},                                       // 1.5 x 2^-149: tie, to even 2
        {5, -151, 0x00000001u},                                       // 1.25 x 2^-149
        {(std::uint64_t{1} << 24) + 1, 0, 0x4B800000u},              // 2^24 + 1: tie, to even 2^24
        {(std::uint64_t{1} << 24) + 3, 0, 0x4B800002u},              // 2^24 + 3: tie, to even 2^24 + 4
        {(std::uint64_t{1} << 25) - 1, -1, 0x4B800000u},             // 2^24 - 0.5: tie, carries to 2^24
        {(std::uint64_t{1} << 24) - 1, -150, 0x00800000u},           // rounds up out of the subnormals
    };
    for (const Case& c : cases) {
        const SoftExtended x = SoftExtended::FromScaled(false, c.magnitude, c.exponent2);
        EXPECT_EQ(FloatBits(x.ToFloat()), c.bits) << "2^" << c.exponent2 << " x " << static_cast<double>(c.magnitude);
        EXPECT_EQ(FloatBits((-x).ToFloat()), c.bits | 0x80000000u) << "negative, 2^" << c.exponent2;
    }
}

TEST(Extended, LeadingDigitsTable) {
    struct Case {
        std::uint64_t numerator;
        std::int64_t denominator;
        const char* digits;
        int exponent;
    };
    const Case cases[] = {
        {1, 8, "125000000000000000", 0},          {10, 62, "161290322580645161", 0},
        {1, 3, "333333333333333333", 0},          {2, 3, "666666666666666667", 0},
        {1000000, 1, "100000000000000000", 7},    {1234567890123456785, 1, "123456789012345678", 19},  // tie, to even
        {1234567890123456795, 1, "123456789012345680", 19},  // tie, to even (up)
        {999999999999999999, 1, "999999999999999999", 18},  {9999999999999999995u, 1, "100000000000000000", 20},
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

TEST(Extended, DecimalTextsWithExactAnswers) {
    struct Case {
        const char* intDigits;
        const char* fracDigits;
        std::int64_t exponent;
        float single;
        bool overflow;
    };
    const Case cases[] = {
        {"0", "2", 0, 0.2f, false},     {"", "05", 0, 0.05f, false},
        {"1", "", -50, 0.0f, false},    {"1", "", 5000, 0.0f, true},
        {"0000", "25", 0, 0.25f, false}, {"1", "18", 4932, 0.0f, false},  // just below the largest extended
        {"1", "19", 4932, 0.0f, true},  // just above it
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
using x87::SameBits;
using x87::ToLongDouble;

// Operands drawn from where the program's arithmetic goes, and from the
// whole format.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t Bits() { return rng_(); }

    long double Count() {
        const int width = static_cast<int>(rng_() % 41);
        return static_cast<long double>(rng_() & ((std::uint64_t{1} << width) - 1)) +
               static_cast<long double>(width == 40 && rng_() % 8 == 0 ? 1 : 0);
    }
    long double Single() {
        std::uint32_t bits;
        do bits = static_cast<std::uint32_t>(rng_()); while ((bits & 0x7F800000u) == 0x7F800000u);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A single as the program makes them: a quotient of counts, rounded.
    long double Expected() {
        const long double total = Count() + 1;
        return static_cast<float>(Count() * Count() / total);
    }
    // A chi-square term (E - O)^2 / E, or a sum of a few.
    long double Term() {
        long double sum = 0;
        const int n = 1 + static_cast<int>(rng_() % 4);
        for (int k = 0; k < n; ++k) {
            long double e = Expected();
            if (e == 0) e = 1;
            const long double d = e - Count();
            sum += d * d / e;
        }
        return sum;
    }
    long double Anywhere() {
        const auto exponent = static_cast<std::uint16_t>(rng_() % 32767);
        std::uint64_t significand = rng_();
        if (exponent != 0) significand |= std::uint64_t{1} << 63;
        if (rng_() % 4 == 0) significand &= ~std::uint64_t{0} << (rng_() % 64);  // short significands tie more often
        return ToLongDouble(SoftExtended::FromFields(rng_() % 2 != 0, exponent, significand));
    }
    // Near another value: same exponent or a few apart, to cancel and carry.
    long double Near(long double x) {
        const long double y = std::ldexp(x, static_cast<int>(rng_() % 5) - 2);
        return rng_() % 2 ? std::nextafter(y, 0.0L) : y + std::ldexp(y, -static_cast<int>(rng_() % 70));
    }
    long double Any() {
        switch (rng_() % 6) {
            case 0: return Count();
            case 1: return Single();
            case 2: return Expected();
            case 3: return Term();
            case 4: return -Term();
            default: return Anywhere();
        }
    }

private:
    std::mt19937_64 rng_;
};

// Checks every binary operation and comparison, and the conversion to
// single, of one pair; returns false after reporting a mismatch.
::testing::AssertionResult SameAsHardware(long double a, long double b) {
    const SoftExtended x = FromLongDouble(a);
    const SoftExtended y = FromLongDouble(b);
    const auto fail = [&](const char* what) {
        return ::testing::AssertionFailure() << what << " of " << Describe(a) << " and " << Describe(b);
    };
    if (!SameBits(x + y, a + b)) return fail("sum");
    if (!SameBits(x - y, a - b)) return fail("difference");
    if (!SameBits(x * y, a * b)) return fail("product");
    if (!SameBits(x / y, a / b)) return fail("quotient");
    if ((x < y) != (a < b) || (x == y) != (a == b) || (x <= y) != (a <= b) || (x > y) != (a > b)) {
        return fail("comparison");
    }
    const float f = static_cast<float>(a);
    const float g = x.ToFloat();
    if (!(std::isnan(f) ? std::isnan(g) : FloatBits(f) == FloatBits(g))) return fail("single");
    const float h = static_cast<float>(a / b);
    const float k = (x / y).ToFloat();
    if (!(std::isnan(h) ? std::isnan(k) : FloatBits(h) == FloatBits(k))) return fail("single of the quotient");
    return ::testing::AssertionSuccess();
}

TEST(ExtendedAgainstX87, RandomOperandsFromEveryDomain) {
    Operands operands(20261215);
    const long pairs = Samples(3'000'000);  // 9 operations each
    for (long n = 0; n < pairs; ++n) {
        const long double a = operands.Any();
        const long double b = n % 3 == 0 ? operands.Near(a) : operands.Any();
        ASSERT_TRUE(SameAsHardware(a, b)) << "pair " << n;
    }
}

TEST(ExtendedAgainstX87, ConversionsFromIntegersAndSingles) {
    Operands operands(7);
    __extension__ using Wide = __int128;
    const long samples = Samples(2'000'000);
    for (long n = 0; n < samples; ++n) {
        const auto i = static_cast<std::int64_t>(operands.Bits() >> (operands.Bits() % 64));
        ASSERT_TRUE(SameBits(SoftExtended(i), static_cast<long double>(i))) << i;
        ASSERT_TRUE(SameBits(SoftExtended(-i), static_cast<long double>(-i))) << -i;
        // Row-by-column products of counts, beyond 64 bits too.
        const auto row = static_cast<std::int64_t>(operands.Count());
        const auto column = static_cast<std::int64_t>(operands.Count());
        const Wide product = static_cast<Wide>(row) * column;
        ASSERT_TRUE(SameBits(SoftExtended::FromScaled(false, static_cast<UWide>(product), 0), static_cast<long double>(product)))
            << row << " x " << column;
        const auto single = static_cast<float>(operands.Single());
        ASSERT_TRUE(SameBits(SoftExtended(single), static_cast<long double>(single))) << single;
    }
}

TEST(ExtendedAgainstX87, HardCases) {
    const long double two64 = 0x1p64L;
    const long double maxSig = 0x1.fffffffffffffffep63L;  // 2^64 - 1
    const long double minNormal = std::numeric_limits<long double>::min();
    const long double denorm = std::numeric_limits<long double>::denorm_min();
    const long double huge = std::numeric_limits<long double>::max();
    struct Case {
        long double a, b;
    };
    const Case cases[] = {
        // Ties at the 64th bit, to even either way, and carries that bump the exponent.
        {two64, 1},  {two64, 3},  {two64, -1},  {two64, -3},  {maxSig, 0.5L},  {maxSig, 1.5L},  {maxSig, 1},
        {maxSig, 0.25L}, {maxSig, 0.75L}, {0x1p63L + 1, 0.5L}, {0x1p63L, -0.25L}, {0x1p63L, -0.5L},
        {0x1p63L, -0x1p-200L}, {1, -0x1p-64L}, {1, -0x1p-65L}, {1, 0x1p-64L}, {1, 0x1p-63L}, {1, 0x1p-300L},
        // Products of 33-bit numbers have 65 or 66 bits.
        {0x1p32L + 1, 0x1p32L + 1}, {0x1p32L + 3, 0x1p32L - 1}, {maxSig, maxSig}, {maxSig, 0x1p63L + 1},
        // Quotients just below and above powers of two.
        {maxSig, two64}, {two64, maxSig}, {maxSig - 1, maxSig}, {maxSig, maxSig - 1}, {1, 3}, {2, 3},
        {0x1p63L + 1, 0x1p63L}, {0x1p63L, 0x1p63L + 1}, {1, maxSig}, {10, 62}, {1, 0x1p63L + 1},
        // The single overflow boundary and the smallest subnormal single.
        {0x1p128L, -0x1p103L}, {0x1p128L - 0x1p103L, -0x1p64L}, {0x1p128L, -0x1p104L}, {0x1p-150L, 0x1p-220L},
        {0x1p-150L, -0x1p-220L}, {0x1p-150L, 0x1p-151L}, {0x1p-149L, 3}, {0x1p-151L, 3},
        // SoftExtended subnormals and overflow.
        {minNormal, 0.5L}, {minNormal, 3}, {denorm, 0.5L}, {denorm, 1.5L}, {minNormal, -denorm},
        {minNormal, maxSig}, {denorm * 3, 2}, {huge, 2}, {huge, huge}, {huge, -huge}, {huge, 0.5L},
        {0x1p-8000L, 0x1p-8500L}, {0x1p-8000L, 0x1p8500L}, {-0.0L, 0.0L}, {-0.0L, -0.0L}, {0, 5},
        {std::numeric_limits<long double>::infinity(), 1}, {1, std::numeric_limits<long double>::infinity()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameAsHardware(c.a, c.b));
        EXPECT_TRUE(SameAsHardware(c.b, c.a));
        EXPECT_TRUE(SameAsHardware(-c.a, c.b));
    }
}

TEST(ExtendedAgainstX87, LeadingDigitsMatchPrintf) {
    Operands operands(99);
    const long samples = Samples(200'000);
    for (long n = 0; n < samples; ++n) {
        long double v = std::fabs(n % 2 ? operands.Anywhere() : operands.Any());
        if (n % 5 == 0) v = std::trunc(static_cast<long double>(operands.Bits()) / 10) * 10 + 5;  // 18-digit ties
        if (v == 0 || std::isinf(v)) continue;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17Le", v);
        const DecimalDigits18 d = LeadingDecimalDigits(FromLongDouble(v));
        std::string digits(1, buffer[0]);
        digits.append(buffer + 2, 17);
        ASSERT_EQ(std::string(d.digits.begin(), d.digits.end()), digits) << buffer;
        ASSERT_EQ(d.exponent, std::atoi(std::strchr(buffer, 'e') + 1) + 1) << buffer;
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

TEST(ExtendedAgainstX87, ShortDecimalTextsOverTheWholeRange) {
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

TEST(ExtendedAgainstX87, LongDecimalTexts) {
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
TEST(ExtendedAgainstX87, HalfwayTextsOfThousandsOfDigits) {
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
        ASSERT_TRUE(ReadsLikeStrtold(false, intDigits, fracDigits + "000000001", 0)) << "above halfway, " << Describe(a);
        // One unit less in the last digit (borrowing through zeros).
        std::string below = intDigits + fracDigits;
        std::size_t i = below.size();
        while (i-- > 0 && below[i] == '0') below[i] = '9';
        below[i] = static_cast<char>(below[i] - 1);
        ASSERT_TRUE(ReadsLikeStrtold(false, below.substr(0, intDigits.size()), below.substr(intDigits.size()) + "999", 0))
            << "below halfway, " << Describe(a);
    }
}

#endif  // LINKAGE_HAVE_X87

}  // namespace
}  // namespace linkage
