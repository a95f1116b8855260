// The software extended arithmetic against the x87 unit itself: every
// operation on many random operands from the ranges the program reaches, and
// hard cases of rounding. On processors without the x87 format only the
// checks with exact expected values run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "soft_extended.h"
#include "x87_reference.h"

namespace linkage {
namespace {

std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST(SoftExtended, ExactConversionsAndFields) {
    const SoftExtended one(std::int64_t{1});
    EXPECT_EQ(one.BiasedExponent(), 16383);
    EXPECT_EQ(one.Significand(), std::uint64_t{1} << 63);
    const SoftExtended min(std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(min.Negative());
    EXPECT_EQ(min.BiasedExponent(), 16383 + 63);
    EXPECT_EQ(min.Significand(), std::uint64_t{1} << 63);
    EXPECT_EQ(SoftExtended(0.2f).ToFloat(), 0.2f);
    EXPECT_EQ(FloatBits(SoftExtended(-0.0f).ToFloat()), 0x80000000u);
    EXPECT_EQ(SoftExtended(std::numeric_limits<float>::denorm_min()).ToFloat(),
              std::numeric_limits<float>::denorm_min());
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

TEST(SoftExtended, RoundsToSingleAtTheBoundaries) {
    struct Case {
        UWide magnitude;
        std::int64_t exponent2;
        std::uint32_t bits;
    };
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    const Case cases[] = {
        {(std::uint64_t{1} << 25) - 1, 103, 0x7F800000u},                 // 2^128 - 2^103: infinity
        {~std::uint64_t{0} - (std::uint64_t{1} << 39), 64, 0x7F7FFFFFu},  // one extended step below: FLT_MAX
        {(std::uint64_t{1} << 24) - 1, 104, 0x7F7FFFFFu},                 // FLT_MAX itself
        {1, -150, 0x00000000u},                                           // half the smallest subnormal: tie to even, 0
        {(kTop) + 1, -150 - 63, 0x00000001u},                             // a hair above the half: 2^-149
        {kTop - 1 + kTop, -150 - 64, 0x00000000u},                        // a hair below the half: 0
        {3, -151, 0x00000001u},                                           // 0.75 of 2^-149
        {3, -150, 0x00000002u},                                           // 1.5 x 2^-149: tie, to even 2
        {5, -151, 0x00000001u},                                           // 1.25 x 2^-149
        {(std::uint64_t{1} << 24) + 1, 0, 0x4B800000u},                   // 2^24 + 1: tie, to even 2^24
        {(std::uint64_t{1} << 24) + 3, 0, 0x4B800002u},                   // 2^24 + 3: tie, to even 2^24 + 4
        {(std::uint64_t{1} << 25) - 1, -1, 0x4B800000u},                  // 2^24 - 0.5: tie, carries to 2^24
        {(std::uint64_t{1} << 24) - 1, -150, 0x00800000u},                // rounds up out of the subnormals
    };
    for (const Case& c : cases) {
        const SoftExtended x = SoftExtended::FromScaled(false, c.magnitude, c.exponent2);
        EXPECT_EQ(FloatBits(x.ToFloat()), c.bits) << "2^" << c.exponent2 << " x " << static_cast<double>(c.magnitude);
        EXPECT_EQ(FloatBits((-x).ToFloat()), c.bits | 0x80000000u) << "negative, 2^" << c.exponent2;
    }
}

#ifdef LINKAGE_HAVE_X87

using x87::Describe;
using x87::FromLongDouble;
using x87::Operands;
using x87::SameBits;
using x87::Samples;
using x87::ToLongDouble;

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

TEST(SoftExtendedAgainstX87, RandomOperandsFromEveryDomain) {
    Operands operands(20261215);
    const long pairs = Samples(3'000'000);  // 9 operations each
    for (long n = 0; n < pairs; ++n) {
        const long double a = operands.Any();
        const long double b = n % 3 == 0 ? operands.Near(a) : operands.Any();
        ASSERT_TRUE(SameAsHardware(a, b)) << "pair " << n;
    }
}

TEST(SoftExtendedAgainstX87, ConversionsFromIntegersAndSingles) {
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
        ASSERT_TRUE(SameBits(SoftExtended::FromScaled(false, static_cast<UWide>(product), 0),
                             static_cast<long double>(product)))
            << row << " x " << column;
        const auto single = static_cast<float>(operands.Single());
        ASSERT_TRUE(SameBits(SoftExtended(single), static_cast<long double>(single))) << single;
    }
}

TEST(SoftExtendedAgainstX87, HardCases) {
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
        {two64, 1},
        {two64, 3},
        {two64, -1},
        {two64, -3},
        {maxSig, 0.5L},
        {maxSig, 1.5L},
        {maxSig, 1},
        {maxSig, 0.25L},
        {maxSig, 0.75L},
        {0x1p63L + 1, 0.5L},
        {0x1p63L, -0.25L},
        {0x1p63L, -0.5L},
        {0x1p63L, -0x1p-200L},
        {1, -0x1p-64L},
        {1, -0x1p-65L},
        {1, 0x1p-64L},
        {1, 0x1p-63L},
        {1, 0x1p-300L},
        // Products of 33-bit numbers have 65 or 66 bits.
        {0x1p32L + 1, 0x1p32L + 1},
        {0x1p32L + 3, 0x1p32L - 1},
        {maxSig, maxSig},
        {maxSig, 0x1p63L + 1},
        // Quotients just below and above powers of two.
        {maxSig, two64},
        {two64, maxSig},
        {maxSig - 1, maxSig},
        {maxSig, maxSig - 1},
        {1, 3},
        {2, 3},
        {0x1p63L + 1, 0x1p63L},
        {0x1p63L, 0x1p63L + 1},
        {1, maxSig},
        {10, 62},
        {1, 0x1p63L + 1},
        // The single overflow boundary and the smallest subnormal single.
        {0x1p128L, -0x1p103L},
        {0x1p128L - 0x1p103L, -0x1p64L},
        {0x1p128L, -0x1p104L},
        {0x1p-150L, 0x1p-220L},
        {0x1p-150L, -0x1p-220L},
        {0x1p-150L, 0x1p-151L},
        {0x1p-149L, 3},
        {0x1p-151L, 3},
        // SoftExtended subnormals and overflow.
        {minNormal, 0.5L},
        {minNormal, 3},
        {denorm, 0.5L},
        {denorm, 1.5L},
        {minNormal, -denorm},
        {minNormal, maxSig},
        {denorm * 3, 2},
        {huge, 2},
        {huge, huge},
        {huge, -huge},
        {huge, 0.5L},
        {0x1p-8000L, 0x1p-8500L},
        {0x1p-8000L, 0x1p8500L},
        {-0.0L, 0.0L},
        {-0.0L, -0.0L},
        {0, 5},
        {std::numeric_limits<long double>::infinity(), 1},
        {1, std::numeric_limits<long double>::infinity()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameAsHardware(c.a, c.b));
        EXPECT_TRUE(SameAsHardware(c.b, c.a));
        EXPECT_TRUE(SameAsHardware(-c.a, c.b));
    }
}

#endif  // LINKAGE_HAVE_X87

}  // namespace
}  // namespace linkage
