// Extended precision in software: the 80-bit format with a 64-bit
// significand and a 15-bit exponent, rounding to nearest with ties to even,
// computed with integer arithmetic alone so that every processor gives the
// same bits as an x87 unit would.
//
// `Extended` is the type the program computes with. On x86-64 (with GCC) it
// is the processor's own 80-bit format, which gives the same bits faster:
// pooling power curves computes a chi-square per pedigree. Everywhere else,
// and in builds with LINKAGE_SOFTWARE_EXTENDED, it is SoftExtended.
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

class SoftExtended;
struct DecimalDigits18;
DecimalDigits18 LeadingDecimalDigits(SoftExtended value);
SoftExtended DecimalToExtended(bool negative, std::string_view intDigits, std::string_view fracDigits,
                           std::int64_t exponent10, bool& overflow);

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

    friend DecimalDigits18 LeadingDecimalDigits(SoftExtended value);
    friend SoftExtended DecimalToExtended(bool negative, std::string_view intDigits, std::string_view fracDigits,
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

// The arithmetic itself is inline: the statistics of many pedigrees run
// on it.

namespace extended_detail {

inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

inline int LeadingZeros(UWide x) {
    const auto hi = static_cast<std::uint64_t>(x >> 64);
    return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

/// `dividend` / `divisor` and the remainder, for a quotient known to fit in
/// 64 bits (the callers divide normalised significands).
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
            : "a"(static_cast<std::uint64_t>(dividend)), "d"(static_cast<std::uint64_t>(dividend >> 64)),
              "rm"(divisor)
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
    const std::uint64_t magnitude = negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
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

inline SoftExtended operator+(SoftExtended a, SoftExtended b) {
    if (!(a.Normal() && b.Normal())) [[unlikely]] return SoftExtended::AddGeneral(a, b);
    const bool swap = a.lsbExponent_ < b.lsbExponent_ || (a.lsbExponent_ == b.lsbExponent_ && a.significand_ < b.significand_);
    const SoftExtended big = swap ? b : a;
    const SoftExtended small = swap ? a : b;
    const std::int32_t distance = big.lsbExponent_ - small.lsbExponent_;
    if (distance > 63) [[unlikely]] return SoftExtended::AddGeneral(a, b);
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
    if (!(a.Normal() && b.Normal())) [[unlikely]] return SoftExtended::MultiplyGeneral(a, b);
    const UWide product = static_cast<UWide>(a.significand_) * b.significand_;
    return SoftExtended::RoundNormal(a.negative_ != b.negative_, product, std::int64_t{a.lsbExponent_} + b.lsbExponent_);
}

inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (!(a.Normal() && b.Normal())) [[unlikely]] return SoftExtended::DivideGeneral(a, b);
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
        return SoftExtended::Round(negative, (static_cast<UWide>(quotient) << 1) | static_cast<UWide>(bit), exponent2 - 1, rest);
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


#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(LINKAGE_SOFTWARE_EXTENDED)
#define LINKAGE_X87_EXTENDED 1

__extension__ using X87Float = __float80;

/// The x87 unit's 80-bit format with the interface of SoftExtended; the
/// unit runs with a 64-bit significand and rounds to nearest even, as the
/// x86-64 ABI sets it up.
class Extended {
public:
    constexpr Extended() = default;
    explicit Extended(std::int64_t value) : value_(static_cast<X87Float>(value)) {}
    explicit Extended(float value) : value_(value) {}
    /// Exact: both have the same format.
    explicit Extended(SoftExtended soft) {
        const std::uint64_t significand = soft.Significand();
        const auto top = static_cast<std::uint16_t>(soft.BiasedExponent() | (soft.Negative() ? 0x8000u : 0u));
        unsigned char bytes[sizeof value_] = {};
        std::memcpy(bytes, &significand, 8);
        std::memcpy(bytes + 8, &top, 2);
        std::memcpy(&value_, bytes, sizeof value_);
    }
    SoftExtended Soft() const { return SoftExtended::FromFields(Negative(), BiasedExponent(), Significand()); }

    static Extended FromScaled(bool negative, UWide magnitude, std::int64_t exponent2) {
        // Below 2^63 and well inside the exponent range the product of the
        // integer and the power of two is exact (random deviates take this path).
        if ((magnitude >> 63) == 0 && exponent2 > -16000 && exponent2 < 16000) {
            const X87Float power = PowerOfTwo(static_cast<int>(exponent2));
            const X87Float whole = static_cast<X87Float>(static_cast<std::int64_t>(magnitude));
            return Make(negative ? -(whole * power) : whole * power);
        }
        return Extended(SoftExtended::FromScaled(negative, magnitude, exponent2));
    }
    static Extended FromFields(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
        return Extended(SoftExtended::FromFields(negative, biasedExponent, significand));
    }

    bool Negative() const { return (Top() & 0x8000u) != 0; }
    std::uint16_t BiasedExponent() const { return static_cast<std::uint16_t>(Top() & 0x7FFFu); }
    std::uint64_t Significand() const {
        std::uint64_t significand;
        std::memcpy(&significand, &value_, 8);
        return significand;
    }
    bool IsZero() const { return value_ == 0; }
    bool IsNaN() const { return value_ != value_; }
    bool IsInfinite() const { return BiasedExponent() == 0x7FFF && !IsNaN(); }
    float ToFloat() const { return static_cast<float>(value_); }

    friend Extended operator-(Extended a) { return Make(-a.value_); }
    friend Extended operator+(Extended a, Extended b) { return Make(a.value_ + b.value_); }
    friend Extended operator-(Extended a, Extended b) { return Make(a.value_ - b.value_); }
    friend Extended operator*(Extended a, Extended b) { return Make(a.value_ * b.value_); }
    friend Extended operator/(Extended a, Extended b) { return Make(a.value_ / b.value_); }
    Extended& operator+=(Extended b) {
        value_ += b.value_;
        return *this;
    }
    friend bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }
    friend bool operator!=(Extended a, Extended b) { return a.value_ != b.value_; }
    friend bool operator<(Extended a, Extended b) { return a.value_ < b.value_; }
    friend bool operator>(Extended a, Extended b) { return a.value_ > b.value_; }
    friend bool operator<=(Extended a, Extended b) { return a.value_ <= b.value_; }
    friend bool operator>=(Extended a, Extended b) { return a.value_ >= b.value_; }

private:
    static X87Float PowerOfTwo(int exponent) {
        const std::uint64_t significand = std::uint64_t{1} << 63;
        const auto top = static_cast<std::uint16_t>(16383 + exponent);
        unsigned char bytes[sizeof(X87Float)] = {};
        std::memcpy(bytes, &significand, 8);
        std::memcpy(bytes + 8, &top, 2);
        X87Float value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    static Extended Make(X87Float value) {
        Extended e;
        e.value_ = value;
        return e;
    }
    std::uint16_t Top() const {
        std::uint16_t top;
        std::memcpy(&top, reinterpret_cast<const unsigned char*>(&value_) + 8, 2);
        return top;
    }

    X87Float value_ = 0;
};

inline DecimalDigits18 LeadingDecimalDigits(Extended value) { return LeadingDecimalDigits(value.Soft()); }

#else

using Extended = SoftExtended;

#endif

}  // namespace linkage
