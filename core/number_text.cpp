#include "number_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo_error.h"

namespace linkage {

namespace {

constexpr int kExactDigits = 19;  // any 19-digit whole number fits a 64-bit significand
constexpr int kExactScale = 27;   // 5^27 < 2^64, so 10^27 is exact in extended precision
constexpr int kExponentStop = 500;
constexpr int kSignificantDigits = 18;
constexpr int kMaxKeptDigits = 6;

constexpr auto kPowersOfTen = [] {
    std::array<long double, kExactScale + 1> p{};
    long double v = 1.0L;
    for (auto& x : p) {
        x = v;
        v *= 10.0L;
    }
    return p;
}();

// Smallest magnitude that single precision cannot hold: everything from
// here up rounds to infinity.
constexpr long double kSingleOverflow = 0x1p128L - 0x1p103L;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The nearest extended value to digits x 10^scale. Within 19 digits and a
// scale of 27 the whole number and the power are both exact, so one
// multiplication or division rounds once. Beyond that the C library's
// correctly rounded conversion gives the nearest value directly.
long double DecimalToExtended(std::string_view digits, long long scale, bool& tooLarge) {
    tooLarge = false;
    if (static_cast<int>(digits.size()) <= kExactDigits && scale >= -kExactScale && scale <= kExactScale) {
        long double whole = 0.0L;
        for (char c : digits) whole = whole * 10.0L + static_cast<long double>(c - '0');
        const long double power = kPowersOfTen[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
        return scale >= 0 ? whole * power : whole / power;
    }
    std::string canonical(digits);
    canonical += 'e';
    canonical += std::to_string(scale);
    errno = 0;
    const long double value = std::strtold(canonical.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) tooLarge = true;
    return value;
}

}  // namespace

float ParseTheta(std::string_view text, char separator) {
    const auto invalid = [text]() -> float { throw DemoError(InvalidNumberMessage(text)); };
    const std::size_t n = text.size();
    std::size_t p = 0;

    while (p < n && text[p] == ' ') ++p;
    bool negative = false;
    if (p < n && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';

    const std::size_t intBegin = p;
    while (p < n && IsDigit(text[p])) ++p;
    const std::size_t intEnd = p;

    bool sawSeparator = false;
    std::size_t fracBegin = p;
    std::size_t fracEnd = p;
    if (p < n && text[p] == separator) {
        sawSeparator = true;
        fracBegin = ++p;
        while (p < n && IsDigit(text[p])) ++p;
        fracEnd = p;
    }
    if (intEnd == intBegin && !sawSeparator) return invalid();

    long long exponent = 0;
    if (p < n && (text[p] == 'E' || text[p] == 'e')) {
        ++p;
        bool exponentNegative = false;
        if (p < n && (text[p] == '+' || text[p] == '-')) exponentNegative = text[p++] == '-';
        // The digit that takes the exponent to 500 or more is the last one
        // read; a further digit is left over and makes the text invalid.
        while (p < n && IsDigit(text[p]) && exponent < kExponentStop) exponent = exponent * 10 + (text[p++] - '0');
        if (exponentNegative) exponent = -exponent;
    }

    while (p < n && text[p] == ' ') ++p;
    if (p != n) return invalid();

    // Leading zeros do not change the whole number; dropping them keeps the
    // exact path open for texts such as "0000.25".
    std::string digits;
    digits.reserve((intEnd - intBegin) + (fracEnd - fracBegin));
    digits.append(text.substr(intBegin, intEnd - intBegin));
    digits.append(text.substr(fracBegin, fracEnd - fracBegin));
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return negative ? -0.0f : 0.0f;
    digits.erase(0, firstNonZero);

    const long long scale = exponent - static_cast<long long>(fracEnd - fracBegin);
    bool tooLarge = false;
    const long double magnitude = DecimalToExtended(digits, scale, tooLarge);
    if (tooLarge) return invalid();
    if (magnitude >= kSingleOverflow) throw DemoError(std::string(kOverflowMessage));

    const float single = static_cast<float>(magnitude);  // rounds to nearest, ties to even
    return negative ? -single : single;
}

std::string FormatTwoDecimals(long double value, char separator) {
    // Worst case "3.40282E38"; the fixed form has at most 39 + 3 characters.
    char out[64];
    std::size_t len = 0;
    const auto put = [&out, &len](char c) { out[len++] = c; };

    if (value == 0.0L) return {'0', separator, '0', '0'};

    // "%.17Le" gives the first 18 significant digits, correctly rounded with
    // ties to even, and the exponent x of d.ddd x 10^x.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    char d[kSignificantDigits];
    d[0] = buffer[0];
    std::memcpy(d + 1, buffer + 2, kSignificantDigits - 1);
    int e = std::atoi(std::strchr(buffer, 'e') + 1) + 1;  // 10^(e-1) <= v < 10^e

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
            kept[0] = '1';  // carry out of the first digit: 0.995 -> 1, 0.005 -> 0.01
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
        const std::string exponent = std::to_string(e - 1);
        for (char c : exponent) put(c);
        return {out, len};
    }

    // Digit n of the value counted from its first kept digit, zero beyond them.
    const auto digit = [&kept, keptCount](int n) { return n >= 0 && n < keptCount ? kept[n] : '0'; };
    if (e <= 0) put('0');
    for (int n = 0; n < e; ++n) put(digit(n));
    put(separator);
    put(digit(e));
    put(digit(e + 1));
    return {out, len};
}

std::string CountText(long long count) { return std::to_string(count); }

}  // namespace linkage
