#include "soft_extended.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace linkage {

using extended_detail::kTop;
using extended_detail::LeadingZeros;

SoftExtended SoftExtended::FromFloatGeneral(float value) {
    SoftExtended result;
    result.AssignFloat(value);
    return result;
}

void SoftExtended::AssignFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    negative_ = (bits >> 31) != 0;
    const std::uint32_t biased = (bits >> 23) & 0xFFu;
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    if (biased == 0xFFu) {
        lsbExponent_ = kSpecialLsb;
        significand_ = fraction == 0 ? kLeadingBit : kLeadingBit | (kLeadingBit >> 1) | (std::uint64_t{fraction} << 40);
        return;
    }
    std::uint64_t whole = fraction;
    std::int32_t exponent = -149;  // of the last fraction bit, subnormal or normal with biased exponent 1
    if (biased != 0) {
        whole |= 0x800000u;
        exponent = static_cast<std::int32_t>(biased) - 150;
    }
    if (whole == 0) return;
    const int shift = std::countl_zero(whole);
    significand_ = whole << shift;
    lsbExponent_ = exponent - shift;
}

// (magnitude + a fraction in (0, 1) when sticky) x 2^exponent2, rounded once.
SoftExtended SoftExtended::Round(bool negative, UWide magnitude, std::int64_t exponent2, bool sticky) {
    if (magnitude == 0) return {negative, kMinLsb, 0};
    const int shift = LeadingZeros(magnitude);
    magnitude <<= shift;
    std::int64_t lsb = exponent2 - shift + 64;  // of the upper 64 bits
    if (lsb > kMaxLsb) return Infinity(negative);
    if (lsb < kMinLsb) {
        // Subnormal: the rounding point moves up to the fixed last bit.
        const std::int64_t down = kMinLsb - lsb;
        if (down >= 128) {
            sticky = true;
            magnitude = 0;
        } else {
            sticky = sticky || (magnitude << (128 - down)) != 0;
            magnitude >>= down;
        }
        lsb = kMinLsb;
    }
    auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const auto low = static_cast<std::uint64_t>(magnitude);
    const bool half = (low & kTop) != 0;
    const bool beyondHalf = (low << 1) != 0 || sticky;
    if (half && (beyondHalf || (high & 1) != 0)) {
        ++high;
        if (high == 0) {  // carried out of the significand
            high = kTop;
            ++lsb;
            if (lsb > kMaxLsb) return Infinity(negative);
        }
    }
    // A subnormal that rounds up to 2^63 at the smallest exponent is the
    // smallest normal, which has the same representation.
    return {negative, static_cast<std::int32_t>(lsb), high};
}

SoftExtended SoftExtended::AddGeneral(SoftExtended a, SoftExtended b) {
    if (a.lsbExponent_ == kSpecialLsb || b.lsbExponent_ == kSpecialLsb) {
        if (a.IsNaN() || b.IsNaN()) return NaN();
        if (a.IsInfinite() && b.IsInfinite()) return a.negative_ == b.negative_ ? a : NaN();
        return a.IsInfinite() ? a : b;
    }
    if (b.significand_ == 0) {
        if (a.significand_ == 0) return {a.negative_ && b.negative_, kMinLsb, 0};
        return a;
    }
    if (a.significand_ == 0) return b;
    if (a.lsbExponent_ < b.lsbExponent_ || (a.lsbExponent_ == b.lsbExponent_ && a.significand_ < b.significand_)) {
        std::swap(a, b);
    }
    // Two spare bits above for the carry, 62 below; what the shift pushes
    // beyond the window is kept as a set last bit, which is far enough
    // below the rounding point to decide it exactly.
    const std::int32_t distance = a.lsbExponent_ - b.lsbExponent_;
    const UWide big = static_cast<UWide>(a.significand_) << 62;
    UWide small = static_cast<UWide>(b.significand_) << 62;
    if (distance >= 126) {
        small = 1;
    } else if (distance > 0) {
        const bool lost = (small << (128 - distance)) != 0;
        small = (small >> distance) | static_cast<UWide>(lost);
    }
    if (a.negative_ == b.negative_) return Round(a.negative_, big + small, a.lsbExponent_ - 62, false);
    const UWide difference = big - small;
    if (difference == 0) return {};  // x - x is +0 when rounding to nearest
    return Round(a.negative_, difference, a.lsbExponent_ - 62, false);
}

SoftExtended SoftExtended::MultiplyGeneral(SoftExtended a, SoftExtended b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.lsbExponent_ == kSpecialLsb || b.lsbExponent_ == kSpecialLsb) {
        if (a.IsNaN() || b.IsNaN() || a.IsZero() || b.IsZero()) return NaN();
        return Infinity(negative);
    }
    if (a.significand_ == 0 || b.significand_ == 0) return {negative, kMinLsb, 0};
    const UWide product = static_cast<UWide>(a.significand_) * b.significand_;
    return Round(negative, product, std::int64_t{a.lsbExponent_} + b.lsbExponent_, false);
}

SoftExtended SoftExtended::DivideGeneral(SoftExtended a, SoftExtended b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.lsbExponent_ == kSpecialLsb || b.lsbExponent_ == kSpecialLsb) {
        if (a.IsNaN() || b.IsNaN() || (a.IsInfinite() && b.IsInfinite())) return NaN();
        if (a.IsInfinite()) return Infinity(negative);
        return {negative, kMinLsb, 0};  // finite / infinity
    }
    if (b.significand_ == 0) return a.significand_ == 0 ? NaN() : Infinity(negative);
    if (a.significand_ == 0) return {negative, kMinLsb, 0};

    // Both significands normalised to [2^63, 2^64), then one 128-by-64
    // division whose quotient lies in [2^63, 2^64).
    const int shiftA = std::countl_zero(a.significand_);
    const int shiftB = std::countl_zero(b.significand_);
    const std::uint64_t x = a.significand_ << shiftA;
    const std::uint64_t y = b.significand_ << shiftB;
    std::int64_t exponent2 = std::int64_t{a.lsbExponent_} - shiftA - (std::int64_t{b.lsbExponent_} - shiftB);
    const int up = x < y ? 64 : 63;
    exponent2 -= up;
    const UWide dividend = static_cast<UWide>(x) << up;
    const auto [quotient, remainder] = extended_detail::DivideWide(dividend, y);
    // One more quotient bit, and whether anything remains after it.
    const UWide twice = static_cast<UWide>(remainder) << 1;
    const bool bit = twice >= y;
    const bool rest = (bit ? twice - y : twice) != 0;
    return Round(negative, (static_cast<UWide>(quotient) << 1) | static_cast<UWide>(bit), exponent2 - 1, rest);
}

float SoftExtended::ToFloatGeneral() const {
    std::uint32_t bits = negative_ ? 0x80000000u : 0u;
    if (lsbExponent_ == kSpecialLsb) {
        bits |= IsNaN() ? 0x7FC00000u : 0x7F800000u;
    } else if (significand_ != 0) {
        // Keep 24 bits below the leading one, or fewer where the single
        // becomes subnormal (last bit 2^-149).
        const int width = 64 - std::countl_zero(significand_);
        const std::int64_t leading = std::int64_t{lsbExponent_} + width - 1;
        const std::int64_t lsb = std::max<std::int64_t>(leading - 23, -149);
        const std::int64_t drop = lsb - lsbExponent_;
        std::uint64_t kept;
        if (drop <= 0) {
            kept = significand_ << -drop;  // below 24 bits, exact
        } else if (drop > 64) {
            kept = 0;  // below half of the smallest subnormal
        } else {
            const std::uint64_t halfBit = std::uint64_t{1} << (drop - 1);
            const std::uint64_t below = drop == 64 ? significand_ : significand_ & ((halfBit << 1) - 1);
            kept = drop == 64 ? 0 : significand_ >> drop;
            if (below > halfBit || (below == halfBit && (kept & 1) != 0)) ++kept;
        }
        std::int64_t biased = lsb + 150;
        if (kept == (std::uint64_t{1} << 24)) {
            kept >>= 1;
            ++biased;
        }
        if (kept < (1u << 23)) {
            bits |= static_cast<std::uint32_t>(kept);  // subnormal or zero
        } else if (biased >= 255) {
            bits |= 0x7F800000u;
        } else {
            bits |= static_cast<std::uint32_t>(biased) << 23 | (static_cast<std::uint32_t>(kept) & 0x7FFFFFu);
        }
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

SoftExtended SoftExtended::FromFields(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
    const std::uint16_t e = biasedExponent & 0x7FFFu;
    if (e == 0x7FFF) return significand == kLeadingBit ? Infinity(negative) : NaN();
    if (e == 0) {
        // Subnormal (or the pseudo-denormal with its leading bit set, which
        // the x87 unit reads as the value it spells).
        return Round(negative, significand, kMinLsb, false);
    }
    if ((significand & kLeadingBit) == 0) return NaN();  // unnormal
    return {negative, static_cast<std::int32_t>(e) + kMinLsb - 1, significand};
}

std::uint16_t SoftExtended::BiasedExponent() const {
    if (lsbExponent_ == kSpecialLsb) return 0x7FFF;
    if ((significand_ & kLeadingBit) == 0) return 0;
    return static_cast<std::uint16_t>(lsbExponent_ - kMinLsb + 1);
}

bool operator==(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return false;
    if (a.IsZero() && b.IsZero()) return true;
    return a.negative_ == b.negative_ && a.lsbExponent_ == b.lsbExponent_ && a.significand_ == b.significand_;
}

bool operator<(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return false;
    if (a.IsZero() && b.IsZero()) return false;
    if (a.negative_ != b.negative_) return a.negative_;
    const bool magnitudeLess =
        a.lsbExponent_ < b.lsbExponent_ || (a.lsbExponent_ == b.lsbExponent_ && a.significand_ < b.significand_);
    const bool magnitudeGreater =
        a.lsbExponent_ > b.lsbExponent_ || (a.lsbExponent_ == b.lsbExponent_ && a.significand_ > b.significand_);
    return a.negative_ ? magnitudeGreater : magnitudeLess;
}

}  // namespace linkage
