// The hardware wrapper gives the bits of the software arithmetic: its own
// conversions (the byte layout, the quick product for scaled integers) and
// the operations the processor does for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "x87_extended.h"
#include "x87_reference.h"

namespace linkage {
namespace {

::testing::AssertionResult SameBits(X87Extended hardware, SoftExtended soft) {
    if (hardware.IsNaN() && soft.IsNaN()) return ::testing::AssertionSuccess();
    if (hardware.Negative() == soft.Negative() && hardware.BiasedExponent() == soft.BiasedExponent() &&
        hardware.Significand() == soft.Significand()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << x87::Describe(x87::ToLongDouble(hardware.Soft())) << " instead of "
                                         << x87::Describe(x87::ToLongDouble(soft));
}

// Scaled integers on both sides of the limits of the quick conversion
// (below 2^63, exponents within 16,000) and at the random source's 2^-32.
TEST(X87Extended, ScaledIntegersMatchTheSoftwareRounding) {
    struct Case {
        UWide magnitude;
        std::int64_t exponent2;
    };
    constexpr UWide kTwo63 = UWide{1} << 63;
    const Case cases[] = {
        {0, 0},          {1, 0},      {12345, -32},    {0xFFFFFFFFu, -32},
        {kTwo63 - 1, 0}, {kTwo63, 0}, {kTwo63 + 1, 0}, {(UWide{1} << 65) + 3, -70},
        {7, -15999},     {7, -16000}, {7, 15999},      {7, 16000},
        {3, -16446},     {1, 16383},  {1, 16384},
    };
    for (const Case& c : cases) {
        for (const bool negative : {false, true}) {
            EXPECT_TRUE(SameBits(X87Extended::FromScaled(negative, c.magnitude, c.exponent2),
                                 SoftExtended::FromScaled(negative, c.magnitude, c.exponent2)))
                << static_cast<double>(c.magnitude) << " x 2^" << c.exponent2 << (negative ? ", negative" : "");
        }
    }
}

// Values from the whole format through the wrapper's byte layout and back,
// and the operations on them, against the software arithmetic.
TEST(X87Extended, SameBitsAsTheSoftwareArithmetic) {
    x87::Operands operands(1215);
    const long pairs = x87::Samples(200'000);
    for (long n = 0; n < pairs; ++n) {
        const SoftExtended a = x87::FromLongDouble(operands.Any());
        const SoftExtended b = x87::FromLongDouble(n % 3 == 0 ? operands.Near(x87::ToLongDouble(a)) : operands.Any());
        const X87Extended x(a);
        const X87Extended y(b);
        ASSERT_TRUE(SameBits(x, a));
        ASSERT_TRUE(SameBits(X87Extended(x.Soft()), a));
        ASSERT_TRUE(SameBits(X87Extended::FromFields(a.Negative(), a.BiasedExponent(), a.Significand()), a));
        ASSERT_TRUE(SameBits(x + y, a + b));
        ASSERT_TRUE(SameBits(x - y, a - b));
        ASSERT_TRUE(SameBits(x * y, a * b));
        ASSERT_TRUE(SameBits(x / y, a / b));
        ASSERT_TRUE(SameBits(-x, -a));
        ASSERT_EQ(x < y, a < b);
        ASSERT_EQ(x == y, a == b);
        ASSERT_EQ(x.IsZero(), a.IsZero());
        ASSERT_EQ(x.IsInfinite(), a.IsInfinite());
        const float hardwareSingle = x.ToFloat();
        const float softSingle = a.ToFloat();
        ASSERT_TRUE(std::isnan(softSingle) ? std::isnan(hardwareSingle)
                                           : std::memcmp(&hardwareSingle, &softSingle, sizeof softSingle) == 0);
        const auto integer = static_cast<std::int64_t>(operands.Bits() >> (operands.Bits() % 64));
        ASSERT_TRUE(SameBits(X87Extended(integer), SoftExtended(integer)));
        ASSERT_TRUE(SameBits(X87Extended(softSingle), SoftExtended(softSingle)));
    }
}

}  // namespace
}  // namespace linkage
