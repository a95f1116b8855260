// The x87 unit's own 80-bit format behind the interface of SoftExtended:
// the same bits, computed by the processor. Only where the compiler offers
// the format as __float80 (GCC on x86-64); LINKAGE_HAVE_X87_EXTENDED says
// whether it is there. extended.h decides whether the program uses it.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LINKAGE_HAVE_X87_EXTENDED 1

#include <cstdint>
#include <cstring>

#include "soft_extended.h"

namespace linkage {

__extension__ using X87Float = __float80;

/// The x87 unit's 80-bit format with the interface of SoftExtended; the
/// unit runs with a 64-bit significand and rounds to nearest even, as the
/// x86-64 ABI sets it up. Values outside the fast conversions go through
/// SoftExtended, which gives the same bits.
class X87Extended {
public:
    constexpr X87Extended() = default;
    explicit X87Extended(std::int64_t value) : value_(static_cast<X87Float>(value)) {}
    explicit X87Extended(float value) : value_(value) {}
    /// Exact: both have the same format.
    explicit X87Extended(SoftExtended soft) {
        const std::uint64_t significand = soft.Significand();
        const auto top = static_cast<std::uint16_t>(soft.BiasedExponent() | (soft.Negative() ? 0x8000u : 0u));
        unsigned char bytes[sizeof value_] = {};
        std::memcpy(bytes, &significand, 8);
        std::memcpy(bytes + 8, &top, 2);
        std::memcpy(&value_, bytes, sizeof value_);
    }
    SoftExtended Soft() const { return SoftExtended::FromFields(Negative(), BiasedExponent(), Significand()); }

    static X87Extended FromScaled(bool negative, UWide magnitude, std::int64_t exponent2) {
        // Below 2^63 and well inside the exponent range the product of the
        // integer and the power of two is exact (random deviates take this path).
        if ((magnitude >> 63) == 0 && exponent2 > -16000 && exponent2 < 16000) {
            const X87Float power = PowerOfTwo(static_cast<int>(exponent2));
            const X87Float whole = static_cast<X87Float>(static_cast<std::int64_t>(magnitude));
            return Make(negative ? -(whole * power) : whole * power);
        }
        return X87Extended(SoftExtended::FromScaled(negative, magnitude, exponent2));
    }
    static X87Extended FromFields(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
        return X87Extended(SoftExtended::FromFields(negative, biasedExponent, significand));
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

    friend X87Extended operator-(X87Extended a) { return Make(-a.value_); }
    friend X87Extended operator+(X87Extended a, X87Extended b) { return Make(a.value_ + b.value_); }
    friend X87Extended operator-(X87Extended a, X87Extended b) { return Make(a.value_ - b.value_); }
    friend X87Extended operator*(X87Extended a, X87Extended b) { return Make(a.value_ * b.value_); }
    friend X87Extended operator/(X87Extended a, X87Extended b) { return Make(a.value_ / b.value_); }
    X87Extended& operator+=(X87Extended b) {
        value_ += b.value_;
        return *this;
    }
    friend bool operator==(X87Extended a, X87Extended b) { return a.value_ == b.value_; }
    friend bool operator!=(X87Extended a, X87Extended b) { return a.value_ != b.value_; }
    friend bool operator<(X87Extended a, X87Extended b) { return a.value_ < b.value_; }
    friend bool operator>(X87Extended a, X87Extended b) { return a.value_ > b.value_; }
    friend bool operator<=(X87Extended a, X87Extended b) { return a.value_ <= b.value_; }
    friend bool operator>=(X87Extended a, X87Extended b) { return a.value_ >= b.value_; }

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
    static X87Extended Make(X87Float value) {
        X87Extended e;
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

}  // namespace linkage

#endif
