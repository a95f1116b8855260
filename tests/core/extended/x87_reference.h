// Test-only: the x87 unit's own 80-bit long double and the C library's
// conversions on it, as the reference that the software extended arithmetic
// and the decimal conversions are checked against, with operands drawn from
// where the program's arithmetic goes. Only on processors whose long double
// is that format (x86-64 here).
#pragma once

#include <cfloat>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define LINKAGE_HAVE_X87 1

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "soft_extended.h"

namespace linkage::x87 {

inline long double ToLongDouble(SoftExtended x) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = x.Significand();
    const auto top = static_cast<std::uint16_t>(x.BiasedExponent() | (x.Negative() ? 0x8000u : 0u));
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &top, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline SoftExtended FromLongDouble(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t top;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    return SoftExtended::FromFields((top & 0x8000u) != 0, static_cast<std::uint16_t>(top & 0x7FFFu), significand);
}

/// The fields of both, equal (any NaN matches any NaN).
inline bool SameBits(SoftExtended x, long double y) {
    if (std::isnan(y)) return x.IsNaN();
    const SoftExtended z = FromLongDouble(y);
    return x.Negative() == z.Negative() && x.BiasedExponent() == z.BiasedExponent() &&
           x.Significand() == z.Significand();
}

inline std::string Describe(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21La", v);
    return buffer;
}

/// The first 18 significant digits of |v| and the exponent e with
/// 10^(e-1) <= rounded |v| < 10^e, as the C library's "%.17Le" rounds them
/// (correctly, ties to even, on the hardware format). v finite, nonzero.
struct PrintedDigits {
    std::string digits;
    int exponent = 0;
};
inline PrintedDigits PrintDigits(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(v));
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, 17);
    return {digits, std::atoi(std::strchr(buffer, 'e') + 1) + 1};
}

/// glibc's correctly rounded strtold on the whole text; `overflow` when it
/// reports a range error with an infinite result.
inline long double Strtold(const std::string& text, bool& overflow) {
    errno = 0;
    const long double value = std::strtold(text.c_str(), nullptr);
    overflow = errno == ERANGE && std::isinf(value);
    return value;
}

// The random checks run this many times fewer samples when the build (the
// sanitizer build) or the environment asks for it.
#ifndef LINKAGE_SAMPLE_DIVISOR
#define LINKAGE_SAMPLE_DIVISOR 1
#endif
inline long Samples(long n) {
    long divisor = LINKAGE_SAMPLE_DIVISOR;
    if (const char* text = std::getenv("LINKAGE_SAMPLE_DIVISOR")) divisor = std::max(1L, std::atol(text));
    return std::max(1L, n / divisor);
}

// Operands drawn from where the program's arithmetic goes, and from the
// whole format.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t Bits() { return rng_(); }

    long double Count() {
        const int width = static_cast<int>(rng_() % 41);
        return static_cast<long double>(rng_() & ((std::uint64_t{1} << width) - 1)) +
               static_cast<long double>(width == 40 && rng_() % 8 == 0 ? 1 : 0);
    }
    long double Single() {
        std::uint32_t bits;
        do bits = static_cast<std::uint32_t>(rng_());
        while ((bits & 0x7F800000u) == 0x7F800000u);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A single as the program makes them: a quotient of counts, rounded.
    long double Expected() {
        const long double total = Count() + 1;
        return static_cast<float>(Count() * Count() / total);
    }
    // A chi-square term (E - O)^2 / E, or a sum of a few.
    long double Term() {
        long double sum = 0;
        const int n = 1 + static_cast<int>(rng_() % 4);
        for (int k = 0; k < n; ++k) {
            long double e = Expected();
            if (e == 0) e = 1;
            const long double d = e - Count();
            sum += d * d / e;
        }
        return sum;
    }
    long double Anywhere() {
        const auto exponent = static_cast<std::uint16_t>(rng_() % 32767);
        std::uint64_t significand = rng_();
        if (exponent != 0) significand |= std::uint64_t{1} << 63;
        if (rng_() % 4 == 0) significand &= ~std::uint64_t{0} << (rng_() % 64);  // short significands tie more often
        return ToLongDouble(SoftExtended::FromFields(rng_() % 2 != 0, exponent, significand));
    }
    // Near another value: same exponent or a few apart, to cancel and carry.
    long double Near(long double x) {
        const long double y = std::ldexp(x, static_cast<int>(rng_() % 5) - 2);
        return rng_() % 2 ? std::nextafter(y, 0.0L) : y + std::ldexp(y, -static_cast<int>(rng_() % 70));
    }
    long double Any() {
        switch (rng_() % 6) {
            case 0: return Count();
            case 1: return Single();
            case 2: return Expected();
            case 3: return Term();
            case 4: return -Term();
            default: return Anywhere();
        }
    }

private:
    std::mt19937_64 rng_;
};

}  // namespace linkage::x87

#endif
