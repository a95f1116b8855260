// Extended precision in software: the 80-bit format with a 64-bit
// significand and a 15-bit exponent, rounding to nearest with ties to even,
// computed with integer arithmetic alone so that every processor gives the
// same bits as an x87 unit would.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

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

    // Every value, rounded with its sticky bit; the general paths below
    // handle zeros, subnormals, infinities and NaN, the inline operators the
    // rest (normal operands and results).
    static Extended Round(bool negative, UWide magnitude, std::int64_t exponent2, bool sticky);
    static Extended RoundNormal(bool negative, UWide magnitude, std::int64_t exponent2);
    static Extended AddGeneral(Extended a, Extended b);
    static Extended MultiplyGeneral(Extended a, Extended b);
    static Extended DivideGeneral(Extended a, Extended b);
    static Extended FromFloatGeneral(float value);
    void AssignFloat(float value);
    float ToFloatGeneral() const;
    bool Normal() const { return (significand_ & kLeadingBit) != 0 && lsbExponent_ != kSpecialLsb; }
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

// The arithmetic itself is inline: the statistics of many pedigrees run
// on it.

namespace extended_detail {

inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

inline int LeadingZeros(UWide x) {
    const auto hi = static_cast<std::uint64_t>(x >> 64);
    return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

}  // namespace extended_detail

inline Extended::Extended(std::int64_t value) {
    if (value == 0) return;
    negative_ = value < 0;
    // Negating in unsigned arithmetic keeps INT64_MIN whole.
    const std::uint64_t magnitude = negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    lsbExponent_ = -shift;
}


inline Extended Extended::FromScaled(bool negative, UWide magnitude, std::int64_t exponent2) {
    return Round(negative, magnitude, exponent2, false);
}












inline Extended::Extended(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t biased = (bits >> 23) & 0xFFu;
    if (biased == 0 || biased == 0xFFu) {
        *this = FromFloatGeneral(value);
        return;
    }
    negative_ = (bits >> 31) != 0;
    significand_ = std::uint64_t{(bits & 0x7FFFFFu) | 0x800000u} << 40;
    lsbExponent_ = static_cast<std::int32_t>(biased) - 150 - 40;
}

// A nonzero magnitude x 2^exponent2, rounded, for results known to be
// normal unless the exponent says otherwise; branch-free rounding, as the
// rounding direction of statistics is a coin flip to a branch predictor.
inline Extended Extended::RoundNormal(bool negative, UWide magnitude, std::int64_t exponent2) {
    const int shift = extended_detail::LeadingZeros(magnitude);
    magnitude <<= shift;
    std::int64_t lsb = exponent2 - shift + 64;
    if (lsb < kMinLsb || lsb >= kMaxLsb) [[unlikely]] return Round(negative, magnitude, lsb - 64, false);
    auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const auto low = static_cast<std::uint64_t>(magnitude);
    high += static_cast<std::uint64_t>((low > extended_detail::kTop) | ((low == extended_detail::kTop) & (high & 1)));
    if (high == 0) [[unlikely]] {
        high = extended_detail::kTop;
        ++lsb;
    }
    return {negative, static_cast<std::int32_t>(lsb), high};
}

inline Extended operator+(Extended a, Extended b) {
    if (!(a.Normal() & b.Normal())) [[unlikely]] return Extended::AddGeneral(a, b);
    const bool swap = a.lsbExponent_ < b.lsbExponent_ || (a.lsbExponent_ == b.lsbExponent_ && a.significand_ < b.significand_);
    const Extended big = swap ? b : a;
    const Extended small = swap ? a : b;
    const std::int32_t distance = big.lsbExponent_ - small.lsbExponent_;
    if (distance > 63) [[unlikely]] return Extended::AddGeneral(a, b);
    // Within 63 places both fit a 128-bit window exactly, with room for the carry.
    const UWide wideBig = static_cast<UWide>(big.significand_) << 63;
    UWide wideSmall = static_cast<UWide>(small.significand_) << (63 - distance);
    const UWide flip = -static_cast<UWide>(big.negative_ != small.negative_);
    wideSmall = (wideSmall ^ flip) - flip;
    const UWide sum = wideBig + wideSmall;
    if (sum == 0) return {};  // x - x is +0 when rounding to nearest
    return Extended::RoundNormal(big.negative_, sum, std::int64_t{big.lsbExponent_} - 63);
}

inline Extended operator*(Extended a, Extended b) {
    if (!(a.Normal() & b.Normal())) [[unlikely]] return Extended::MultiplyGeneral(a, b);
    const UWide product = static_cast<UWide>(a.significand_) * b.significand_;
    return Extended::RoundNormal(a.negative_ != b.negative_, product, std::int64_t{a.lsbExponent_} + b.lsbExponent_);
}

inline Extended operator/(Extended a, Extended b) {
    if (!(a.Normal() & b.Normal())) [[unlikely]] return Extended::DivideGeneral(a, b);
    // One 128-by-64 division whose quotient lies in [2^63, 2^64), then one
    // more quotient bit and whether anything remains after it.
    const std::uint64_t x = a.significand_;
    const std::uint64_t y = b.significand_;
    const int up = 63 + static_cast<int>(x < y);
    const std::int64_t exponent2 = std::int64_t{a.lsbExponent_} - b.lsbExponent_ - up;
    const UWide dividend = static_cast<UWide>(x) << up;
    std::uint64_t quotient;
    std::uint64_t remainder;
#if defined(__x86_64__) && !defined(LINKAGE_EXTENDED_PORTABLE_DIVISION)
    // The quotient is known to fit in 64 bits, which is exactly what one
    // divq does; the compiler's 128-bit division would call a helper.
    __asm__("divq %4"
            : "=a"(quotient), "=d"(remainder)
            : "a"(static_cast<std::uint64_t>(dividend)), "d"(static_cast<std::uint64_t>(dividend >> 64)), "rm"(y)
            : "cc");
#else
    quotient = static_cast<std::uint64_t>(dividend / y);
    remainder = static_cast<std::uint64_t>(dividend - static_cast<UWide>(quotient) * y);
#endif
    const UWide twice = static_cast<UWide>(remainder) << 1;
    const bool bit = twice >= y;
    const bool rest = twice != (bit ? static_cast<UWide>(y) : 0);
    const bool negative = a.negative_ != b.negative_;
    if (exponent2 < Extended::kMinLsb || exponent2 >= Extended::kMaxLsb) [[unlikely]] {
        return Extended::Round(negative, (static_cast<UWide>(quotient) << 1) | static_cast<UWide>(bit), exponent2 - 1, rest);
    }
    std::int64_t lsb = exponent2;
    quotient += static_cast<std::uint64_t>(bit & (rest | (quotient & 1)));
    if (quotient == 0) [[unlikely]] {
        quotient = extended_detail::kTop;
        ++lsb;
    }
    return {negative, static_cast<std::int32_t>(lsb), quotient};
}

inline float Extended::ToFloat() const {
    const std::int64_t leading = std::int64_t{lsbExponent_} + 63;
    if (!Normal() || leading < -126 || leading > 127) [[unlikely]] return ToFloatGeneral();
    // 24 of the 64 bits stay; adding the rounded significand, leading bit
    // included, to the exponent field lets a carry raise the exponent (and
    // reach infinity) by itself.
    std::uint64_t kept = significand_ >> 40;
    const std::uint64_t below = significand_ & ((std::uint64_t{1} << 40) - 1);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 39;
    kept += static_cast<std::uint64_t>((below > kHalf) | ((below == kHalf) & (kept & 1)));
    const std::uint32_t bits = (negative_ ? 0x80000000u : 0u) +
                               (static_cast<std::uint32_t>(leading + 127 - 1) << 23) + static_cast<std::uint32_t>(kept);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace linkage
