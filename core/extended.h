// Extended precision in software: the 80-bit format with a 64-bit
// significand and a 15-bit exponent, rounding to nearest with ties to even,
// computed with integer arithmetic alone so that every processor gives the
// same bits as an x87 unit would.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace linkage {

__extension__ using UWide = unsigned __int128;

class Extended;
struct DecimalDigits18;
DecimalDigits18 LeadingDecimalDigits(Extended value);
Extended DecimalToExtended(bool negative, std::string_view intDigits, std::string_view fracDigits,
                           std::int64_t exponent10, bool& overflow);

class Extended {
public:
    /// +0.
    constexpr Extended() = default;

    /// The integer's value, exact (64 bits fit the significand). Cannot fail.
    explicit Extended(std::int64_t value);

    /// The single's value, exact; infinities and NaN carry over. Cannot fail.
    explicit Extended(float value);

    /// magnitude x 2^exponent2, negated when `negative`, rounded once to
    /// nearest even (to infinity beyond the largest finite value, to a
    /// subnormal or zero below the smallest normal). Cannot fail.
    static Extended FromScaled(bool negative, UWide magnitude, std::int64_t exponent2);

    /// The value with the given fields of the 80-bit layout: sign, biased
    /// exponent (0 to 32767) and the 64-bit significand with its explicit
    /// leading bit. Encodings the x87 unit treats as invalid (a clear
    /// leading bit with a nonzero exponent) read as NaN. Cannot fail.
    static Extended FromFields(bool negative, std::uint16_t biasedExponent, std::uint64_t significand);

    bool Negative() const { return negative_; }
    /// Biased exponent of the 80-bit layout: 0 for zero and subnormals,
    /// 32767 for infinities and NaN.
    std::uint16_t BiasedExponent() const;
    /// Significand with its explicit leading bit, as stored in the layout.
    std::uint64_t Significand() const { return significand_; }

    bool IsZero() const { return significand_ == 0 && lsbExponent_ != kSpecialLsb; }
    bool IsNaN() const { return lsbExponent_ == kSpecialLsb && significand_ != kLeadingBit; }
    bool IsInfinite() const { return lsbExponent_ == kSpecialLsb && significand_ == kLeadingBit; }

    /// Nearest single, ties to even: subnormal or zero when tiny, infinity
    /// from 2^128 - 2^103 in magnitude up. Cannot fail.
    float ToFloat() const;

    friend Extended operator-(Extended a) {
        a.negative_ = !a.negative_;
        return a;
    }
    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b) { return a + (-b); }
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    Extended& operator+=(Extended b) { return *this = *this + b; }

    /// IEEE comparisons: NaN is unordered (only != holds), -0 equals +0.
    friend bool operator==(Extended a, Extended b);
    friend bool operator<(Extended a, Extended b);
    friend bool operator!=(Extended a, Extended b) { return !(a == b); }
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator<=(Extended a, Extended b) { return a < b || a == b; }
    friend bool operator>=(Extended a, Extended b) { return b < a || a == b; }

private:
    static constexpr std::int32_t kMinLsb = -16445;     // value = significand x 2^lsbExponent
    static constexpr std::int32_t kMaxLsb = 16320;      // of the largest finite value
    static constexpr std::int32_t kSpecialLsb = 16321;  // infinities and NaN
    static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

    constexpr Extended(bool negative, std::int32_t lsbExponent, std::uint64_t significand)
        : significand_(significand), lsbExponent_(lsbExponent), negative_(negative) {}

    static Extended Round(bool negative, UWide magnitude, std::int64_t exponent2, bool sticky);
    static Extended Infinity(bool negative) { return {negative, kSpecialLsb, kLeadingBit}; }
    static Extended NaN() { return {false, kSpecialLsb, kLeadingBit | (kLeadingBit >> 1)}; }

    // Normal: leading bit set. Subnormal and zero: lsbExponent_ == kMinLsb
    // and the leading bit clear, so (lsbExponent_, significand_) orders
    // magnitudes.
    std::uint64_t significand_ = 0;
    std::int32_t lsbExponent_ = kMinLsb;
    bool negative_ = false;

    friend DecimalDigits18 LeadingDecimalDigits(Extended value);
    friend Extended DecimalToExtended(bool negative, std::string_view intDigits, std::string_view fracDigits,
                                      std::int64_t exponent10, bool& overflow);
};

/// The first 18 significant decimal digits of a finite, nonzero magnitude,
/// rounded to nearest with ties to even on its exact value.
struct DecimalDigits18 {
    std::array<char, 18> digits{};  // '0'..'9', digits[0] != '0'
    int exponent = 0;               // 10^(exponent-1) <= rounded value < 10^exponent
};

/// DecimalDigits18 of |value|. The value must be finite and nonzero; for
/// zero, infinities and NaN the result is all zeros with exponent 0.
DecimalDigits18 LeadingDecimalDigits(Extended value);

/// The decimal number (intDigits.fracDigits) x 10^exponent10, negated when
/// `negative`, rounded once to the nearest extended value (ties to even)
/// whatever the number of digits: the digits must be '0'..'9' only (either
/// part may be empty). Tiny values become subnormal or zero, keeping the
/// sign. Sets `overflow` and returns an infinity when the magnitude rounds
/// beyond the largest finite extended value. Time and memory are linear in
/// the length of the digits, plus a bounded amount.
Extended DecimalToExtended(bool negative, std::string_view intDigits, std::string_view fracDigits,
                           std::int64_t exponent10, bool& overflow);

}  // namespace linkage
