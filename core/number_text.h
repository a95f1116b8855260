// Number text in both directions: reading theta as typed, and writing RF and
// the chi-square with two decimals. Both take the decimal separator as an
// argument so that the caller decides which locale applies.
#pragma once

#include <string>
#include <string_view>

#include "extended.h"

namespace linkage {

/// Text of a finite, non-negative value with two decimals and at most six
/// significant digits, rounding half away from zero on the value's first 18
/// significant digits: 0.125 -> "0.13", 12345.678 -> "12345.70". Values that
/// round to 1,000,000 or more use the form "1.23457E6". Cannot fail.
/// LayOutTwoDecimals of the value's LeadingDecimalDigits.
std::string FormatTwoDecimals(Extended value, char separator);

/// The text FormatTwoDecimals writes for the number 0.d1d2...d18 x
/// 10^exponent given by `leading` (all 18 digits zero for zero): the digits
/// are cut to two decimals but at most six significant digits, rounding half
/// away from zero on these 18 digits alone; then written with `separator`
/// before two decimals, or, when the cut value reaches 1,000,000, as
/// "1.23457E6" without trailing zeros. Digits outside '0'..'9' give
/// meaningless text. Cannot fail.
std::string LayOutTwoDecimals(const DecimalDigits18& leading, char separator);

/// Reads a theta text: optional spaces (the space character only), an
/// optional sign, digits with an optional `separator` and fraction, an
/// optional exponent ("E"/"e", optional sign, digits taken while the
/// exponent is below 500), optional spaces. The value is the nearest 80-bit
/// extended value to the decimal number, rounded once more to single
/// precision; tiny values become subnormal or zero.
///
/// Throws DemoError with InvalidNumberMessage(text) for a text outside that
/// grammar or a magnitude beyond extended precision, and with
/// kOverflowMessage when the magnitude does not fit in single precision
/// (2^128 - 2^103 or more). Changes nothing.
float ParseTheta(std::string_view text, char separator);

/// Plain decimal text of a count: digits, "-" when negative, no grouping.
std::string CountText(long long count);

}  // namespace linkage
