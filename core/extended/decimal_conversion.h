// Decimal text to and from the 80-bit extended format, exactly: a decimal
// number of any length rounds once to the nearest extended value, and an
// extended value gives its leading decimal digits correctly rounded. Both
// work on the exact values with a big integer where the 128-bit arithmetic
// of the format does not suffice.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "soft_extended.h"

namespace linkage {

/// The first 18 significant decimal digits of a finite, nonzero magnitude,
/// rounded to nearest with ties to even on its exact value.
struct DecimalDigits18 {
    std::array<char, 18> digits{};  // '0'..'9', digits[0] != '0'
    int exponent = 0;               // 10^(exponent-1) <= rounded value < 10^exponent
};

/// DecimalDigits18 of |value|. The value must be finite and nonzero; for
/// zero, infinities and NaN the result is all zeros with exponent 0.
DecimalDigits18 LeadingDecimalDigits(SoftExtended value);

/// The decimal number (intDigits.fracDigits) x 10^exponent10, negated when
/// `negative`, rounded once to the nearest extended value (ties to even)
/// whatever the number of digits: the digits must be '0'..'9' only (either
/// part may be empty). Tiny values become subnormal or zero, keeping the
/// sign. Sets `overflow` and returns an infinity when the magnitude rounds
/// beyond the largest finite extended value. Time and memory are linear in
/// the length of the digits, plus a bounded amount.
SoftExtended DecimalToExtended(bool negative, std::string_view intDigits, std::string_view fracDigits,
                               std::int64_t exponent10, bool& overflow);

}  // namespace linkage
