// Extended precision in software: the 80-bit format with a 64-bit
// significand and a 15-bit exponent, rounding to nearest with ties to even,
// computed with integer arithmetic alone so that every processor gives the
// same bits as an x87 unit would. Callers include extended.h, which says
// when this is the type the program computes with.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace linkage {

__extension__ using UWide = unsigned __int128;

class SoftExtended {
public:
    /// +0.
    constexpr SoftExtended() = default;

    /// The integer's value, exact (64 bits fit the significand). Cannot fail.
    explicit SoftExtended(std::int64_t value);

    /// The single's value, exact; infinities and NaN carry over. Cannot fail.
    explicit SoftExtended(float value);

    /// magnitude x 2^exponent2, negated when `negative`, rounded once to
    /// nearest even (to infinity beyond the largest finite value, to a
    /// subnormal or zero below the smallest normal). Cannot fail.
    static SoftExtended FromScaled(bool negative, UWide magnitude, std::int64_t exponent2);

    /// FromScaled of magnitude x 2^exponent2 plus, when `sticky`, a nonzero
    /// fraction of its last unit that is known only to be there: rounded
    /// once as the exact value would be, for callers that cut a longer
    /// value down to 128 bits. Cannot fail.
    static SoftExtended FromScaled(bool negative, UWide magnitude, std::int64_t exponent2, bool sticky) {
        return Round(negative, magnitude, exponent2, sticky);
    }

    /// The value with the given fields of the 80-bit layout: sign, biased
    /// exponent (0 to 32767) and the 64-bit significand with its explicit
    /// leading bit. Encodings the x87 unit treats as invalid (a clear
    /// leading bit with a nonzero exponent) read as NaN. Cannot fail.
    static SoftExtended FromFields(bool negative, std::uint16_t biasedExponent, std::uint64_t significand);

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

    /// Itself: the software form of a value, whichever type Extended is.
    SoftExtended Soft() const { return *this; }

    friend SoftExtended operator-(SoftExtended a) {
        a.negative_ = !a.negative_;
        return a;
    }
    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + (-b); }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }

    /// IEEE comparisons: NaN is unordered (only != holds), -0 equals +0.
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

private:
    static constexpr std::int32_t kMinLsb = -16445;     // value = significand x 2^lsbExponent
    static constexpr std::int32_t kMaxLsb = 16320;      // of the largest finite value
    static constexpr std::int32_t kSpecialLsb = 16321;  // infinities and NaN
    static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

    constexpr SoftExtended(bool negative, std::int32_t lsbExponent, std::uint64_t significand)
        : significand_(significand), lsbExponent_(lsbExponent), negative_(negative) {}

    // Every value, rounded with its sticky bit; the general paths below
    // handle zeros, subnormals, infinities and NaN, the inline operators the
    // rest (normal operands and results).
    static SoftExtended Round(bool negative, UWide magnitude, std::int64_t exponent2, bool sticky);
    static SoftExtended RoundNormal(bool negative, UWide magnitude, std::int64_t exponent2);
    static SoftExtended AddGeneral(SoftExtended a, SoftExtended b);
    static SoftExtended MultiplyGeneral(SoftExtended a, SoftExtended b);
    static SoftExtended DivideGeneral(SoftExtended a, SoftExtended b);
    static SoftExtended FromFloatGeneral(float value);
    void AssignFloat(float value);
    float ToFloatGeneral() const;
    bool Normal() const { return (significand_ & kLeadingBit) != 0 && lsbExponent_ != kSpecialLsb; }
    static SoftExtended Infinity(bool negative) { return {negative, kSpecialLsb, kLeadingBit}; }
    static SoftExtended NaN() { return {false, kSpecialLsb, kLeadingBit | (kLeadingBit >> 1)}; }

    // Normal: leading bit set. Subnormal and zero: lsbExponent_ == kMinLsb
    // and the leading bit clear, so (lsbExponent_, significand_) orders
    // magnitudes.
    std::uint64_t significand_ = 0;
    std::int32_t lsbExponent_ = kMinLsb;
    bool negative_ = false;
};

// The arithmetic itself is inline: the statistics of many pedigrees run
// on it.

namespace extended_detail {

inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

inline int LeadingZeros(UWide x) {
    const auto hi = static_cast<std::uint64_t>(x >> 64);
    return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

/// `dividend` / `divisor` and the remainder, for a quotient known to fit in
/// 64 bits (the callers divide normalised significands). On x86-64 one divq;
/// elsewhere, or with LINKAGE_EXTENDED_PORTABLE_DIVISION (which a test build
/// on x86-64 sets, to hold the other processors' path to the x87 unit), the
/// compiler's 128-bit division.
struct WideQuotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};
inline WideQuotient DivideWide(UWide dividend, std::uint64_t divisor) {
    std::uint64_t quotient;
    std::uint64_t remainder;
#if defined(__x86_64__) && !defined(LINKAGE_EXTENDED_PORTABLE_DIVISION)
    // One divq is exactly this division; the compiler's 128-bit division
    // would call a helper.
    __asm__("divq %4"
            : "=a"(quotient), "=d"(remainder)
            : "a"(static_cast<std::uint64_t>(dividend)), "d"(static_cast<std::uint64_t>(dividend >> 64)), "rm"(divisor)
            : "cc");
#else
    quotient = static_cast<std::uint64_t>(dividend / divisor);
    remainder = static_cast<std::uint64_t>(dividend - static_cast<UWide>(quotient) * divisor);
#endif
    return {quotient, remainder};
}

}  // namespace extended_detail

inline SoftExtended::SoftExtended(std::int64_t value) {
    if (value == 0) return;
    negative_ = value < 0;
    // Negating in unsigned arithmetic keeps INT64_MIN whole.
    const std::uint64_t magnitude =
        negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    lsbExponent_ = -shift;
}

inline SoftExtended SoftExtended::FromScaled(bool negative, UWide magnitude, std::int64_t exponent2) {
    if (magnitude == 0) return {negative, kMinLsb, 0};
    return RoundNormal(negative, magnitude, exponent2);
}

inline SoftExtended::SoftExtended(float value) {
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
inline SoftExtended SoftExtended::RoundNormal(bool negative, UWide magnitude, std::int64_t exponent2) {
    const int shift = extended_detail::LeadingZeros(magnitude);
    magnitude <<= shift;
    std::int64_t lsb = exponent2 - shift + 64;
    if (lsb < kMinLsb || lsb >= kMaxLsb) [[unlikely]]
        return Round(negative, magnitude, lsb - 64, false);
    auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const auto low = static_cast<std::uint64_t>(magnitude);
    high += static_cast<std::uint64_t>((low > extended_detail::kTop) | ((low == extended_detail::kTop) & (high & 1)));
    if (high == 0) [[unlikely]] {
        high = extended_detail::kTop;
        ++lsb;
    }
    return {negative, static_cast<std::int32_t>(lsb), high};
}

inline SoftExtended operator+(SoftExtended a, SoftExtended b) {
    if (!(a.Normal() && b.Normal())) [[unlikely]]
        return SoftExtended::AddGeneral(a, b);
    const bool swap =
        a.lsbExponent_ < b.lsbExponent_ || (a.lsbExponent_ == b.lsbExponent_ && a.significand_ < b.significand_);
    const SoftExtended big = swap ? b : a;
    const SoftExtended small = swap ? a : b;
    const std::int32_t distance = big.lsbExponent_ - small.lsbExponent_;
    if (distance > 63) [[unlikely]]
        return SoftExtended::AddGeneral(a, b);
    // Within 63 places both fit a 128-bit window exactly, with room for the carry.
    const UWide wideBig = static_cast<UWide>(big.significand_) << 63;
    UWide wideSmall = static_cast<UWide>(small.significand_) << (63 - distance);
    const UWide flip = -static_cast<UWide>(big.negative_ != small.negative_);
    wideSmall = (wideSmall ^ flip) - flip;
    const UWide sum = wideBig + wideSmall;
    if (sum == 0) return {};  // x - x is +0 when rounding to nearest
    return SoftExtended::RoundNormal(big.negative_, sum, std::int64_t{big.lsbExponent_} - 63);
}

inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
    if (!(a.Normal() && b.Normal())) [[unlikely]]
        return SoftExtended::MultiplyGeneral(a, b);
    const UWide product = static_cast<UWide>(a.significand_) * b.significand_;
    return SoftExtended::RoundNormal(a.negative_ != b.negative_, product,
                                     std::int64_t{a.lsbExponent_} + b.lsbExponent_);
}

inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (!(a.Normal() && b.Normal())) [[unlikely]]
        return SoftExtended::DivideGeneral(a, b);
    // One 128-by-64 division whose quotient lies in [2^63, 2^64), then one
    // more quotient bit and whether anything remains after it.
    const std::uint64_t x = a.significand_;
    const std::uint64_t y = b.significand_;
    const int up = 63 + static_cast<int>(x < y);
    const std::int64_t exponent2 = std::int64_t{a.lsbExponent_} - b.lsbExponent_ - up;
    const UWide dividend = static_cast<UWide>(x) << up;
    const auto [wideQuotient, remainder] = extended_detail::DivideWide(dividend, y);
    std::uint64_t quotient = wideQuotient;
    const UWide twice = static_cast<UWide>(remainder) << 1;
    const bool bit = twice >= y;
    const bool rest = twice != (bit ? static_cast<UWide>(y) : 0);
    const bool negative = a.negative_ != b.negative_;
    if (exponent2 < SoftExtended::kMinLsb || exponent2 >= SoftExtended::kMaxLsb) [[unlikely]] {
        return SoftExtended::Round(negative, (static_cast<UWide>(quotient) << 1) | static_cast<UWide>(bit),
                                   exponent2 - 1, rest);
    }
    std::int64_t lsb = exponent2;
    quotient += static_cast<std::uint64_t>(bit & (rest | (quotient & 1)));
    if (quotient == 0) [[unlikely]] {
        quotient = extended_detail::kTop;
        ++lsb;
    }
    return {negative, static_cast<std::int32_t>(lsb), quotient};
}

inline float SoftExtended::ToFloat() const {
    const std::int64_t leading = std::int64_t{lsbExponent_} + 63;
    if (!Normal() || leading < -126 || leading > 127) [[unlikely]]
        return ToFloatGeneral();
    // 24 of the 64 bits stay; adding the rounded significand, leading bit
    // included, to the exponent field lets a carry raise the exponent (and
    // reach infinity) by itself.
    std::uint64_t kept = significand_ >> 40;
    const std::uint64_t below = significand_ & ((std::uint64_t{1} << 40) - 1);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 39;
    kept += static_cast<std::uint64_t>((below > kHalf) | ((below == kHalf) & (kept & 1)));
    const std::uint32_t bits = (negative_ ? 0x80000000u : 0u) + (static_cast<std::uint32_t>(leading + 127 - 1) << 23) +
                               static_cast<std::uint32_t>(kept);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace linkage
