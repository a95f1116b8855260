// Test-only: the x87 unit's own 80-bit long double, and the number texts as
// they were computed with it, as the reference that the software extended
// arithmetic is checked against. Only on processors whose long double is
// that format (x86-64 here).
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
#include <string>
#include <string_view>

#include "extended.h"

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

/// The two-decimal text as computed with the C library's "%.17Le".
inline std::string FormatTwoDecimals(long double value, char separator) {
    constexpr int kSignificantDigits = 18;
    constexpr int kMaxKeptDigits = 6;
    char out[64];
    std::size_t len = 0;
    const auto put = [&out, &len](char c) { out[len++] = c; };
    if (value == 0.0L) return {'0', separator, '0', '0'};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    char d[kSignificantDigits];
    d[0] = buffer[0];
    std::memcpy(d + 1, buffer + 2, kSignificantDigits - 1);
    int e = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    const int k = std::min(e + 2, kMaxKeptDigits);
    if (k < 0) return {'0', separator, '0', '0'};
    char kept[kMaxKeptDigits];
    int keptCount = k;
    std::memcpy(kept, d, static_cast<std::size_t>(k));
    if (d[k] >= '5') {
        int j = k - 1;
        while (j >= 0 && kept[j] == '9') kept[j--] = '0';
        if (j >= 0) {
            ++kept[j];
        } else {
            kept[0] = '1';
            keptCount = 1;
            ++e;
        }
    }
    if (e > kMaxKeptDigits) {
        put(kept[0]);
        int last = keptCount;
        while (last > 1 && kept[last - 1] == '0') --last;
        if (last > 1) {
            put(separator);
            for (int j = 1; j < last; ++j) put(kept[j]);
        }
        put('E');
        for (char c : std::to_string(e - 1)) put(c);
        return {out, len};
    }
    const auto digit = [&kept, keptCount](int n) { return n >= 0 && n < keptCount ? kept[n] : '0'; };
    if (e <= 0) put('0');
    for (int n = 0; n < e; ++n) put(digit(n));
    put(separator);
    put(digit(e));
    put(digit(e + 1));
    return {out, len};
}

/// glibc's correctly rounded strtold on the whole text; `overflow` when it
/// reports a range error with an infinite result.
inline long double Strtold(const std::string& text, bool& overflow) {
    errno = 0;
    const long double value = std::strtold(text.c_str(), nullptr);
    overflow = errno == ERANGE && std::isinf(value);
    return value;
}

}  // namespace linkage::x87

#endif
