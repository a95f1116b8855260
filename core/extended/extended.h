// `Extended`, the type the program computes its statistics with: the 80-bit
// extended format (64-bit significand, 15-bit exponent, subnormals,
// infinities and NaN), every operation rounded once to nearest with ties to
// even, so that every processor gives the same bits.
//
// Two types keep that promise. On x86-64 with GCC, Extended is X87Extended,
// the processor's own format, which is faster where it counts: pooling power
// curves computes a chi-square per pedigree. Everywhere else, and in builds
// with LINKAGE_SOFTWARE_EXTENDED, it is SoftExtended, integer arithmetic
// alone. ExtendedArithmetic below is the interface both provide; the decimal
// conversions work on either.
#pragma once

#include <concepts>
#include <cstdint>

#include "decimal_conversion.h"
#include "soft_extended.h"
#include "x87_extended.h"

namespace linkage {

/// What the program may do with an Extended: construct it exactly from a
/// 64-bit integer, a single or its software form; build it from a scaled
/// integer or from the fields of the layout; read the fields back; round it
/// to single; negate, add, subtract, multiply, divide (each rounded once);
/// compare as IEEE does (NaN unordered, -0 equal to +0).
template <typename T>
concept ExtendedArithmetic = std::regular<T> &&
    requires(T a, T b, std::int64_t integer, float single, SoftExtended soft, bool negative, UWide magnitude,
             std::int64_t exponent2, std::uint16_t biasedExponent, std::uint64_t significand) {
    T(integer);
    T(single);
    T(soft);
    { T::FromScaled(negative, magnitude, exponent2) } -> std::same_as<T>;
    { T::FromFields(negative, biasedExponent, significand) } -> std::same_as<T>;
    { a.Negative() } -> std::same_as<bool>;
    { a.BiasedExponent() } -> std::same_as<std::uint16_t>;
    { a.Significand() } -> std::same_as<std::uint64_t>;
    { a.IsZero() } -> std::same_as<bool>;
    { a.IsNaN() } -> std::same_as<bool>;
    { a.IsInfinite() } -> std::same_as<bool>;
    { a.ToFloat() } -> std::same_as<float>;
    { a.Soft() } -> std::same_as<SoftExtended>;
    { -a } -> std::same_as<T>;
    { a + b } -> std::same_as<T>;
    { a - b } -> std::same_as<T>;
    { a* b } -> std::same_as<T>;
    { a / b } -> std::same_as<T>;
    { a += b } -> std::same_as<T&>;
    { a < b } -> std::same_as<bool>;
    { a > b } -> std::same_as<bool>;
    { a <= b } -> std::same_as<bool>;
    { a >= b } -> std::same_as<bool>;
    { a != b } -> std::same_as<bool>;
};

#if defined(LINKAGE_HAVE_X87_EXTENDED) && !defined(LINKAGE_SOFTWARE_EXTENDED)
#define LINKAGE_X87_EXTENDED 1
using Extended = X87Extended;

/// LeadingDecimalDigits of the same value in its software form.
inline DecimalDigits18 LeadingDecimalDigits(X87Extended value) { return LeadingDecimalDigits(value.Soft()); }
#else
using Extended = SoftExtended;
#endif

static_assert(ExtendedArithmetic<SoftExtended>);
static_assert(ExtendedArithmetic<Extended>);

}  // namespace linkage
