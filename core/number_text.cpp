#include "number_text.h"

#include <algorithm>
#include <cstring>

#include "demo_error.h"

namespace linkage {

namespace {

constexpr int kExponentStop = 500;
constexpr int kMaxKeptDigits = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

float ParseTheta(std::string_view text, char separator) {
    const auto invalid = [text]() -> float {
        throw DemoError(InvalidNumberMessage(text), kInvalidNumberPattern, std::string(text));
    };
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

    // The digits are read where they stand; a text of any length costs one
    // pass over it.
    bool tooLarge = false;
    const SoftExtended magnitude = DecimalToExtended(false, text.substr(intBegin, intEnd - intBegin),
                                                     text.substr(fracBegin, fracEnd - fracBegin), exponent, tooLarge);
    if (tooLarge) return invalid();
    if (magnitude.IsZero()) return negative ? -0.0f : 0.0f;
    // Smallest magnitude that single precision cannot hold, 2^128 - 2^103:
    // everything from here up rounds to infinity.
    const SoftExtended singleOverflow = SoftExtended::FromScaled(false, (1u << 25) - 1, 103);
    if (magnitude >= singleOverflow) throw DemoError(std::string(kOverflowMessage));

    const float single = magnitude.ToFloat();  // rounds to nearest, ties to even
    return negative ? -single : single;
}

std::string FormatTwoDecimals(Extended value, char separator) {
    // The first 18 significant digits, correctly rounded with ties to even,
    // and the exponent e with 10^(e-1) <= v < 10^e; zero gives zeros.
    return LayOutTwoDecimals(LeadingDecimalDigits(value), separator);
}

std::string LayOutTwoDecimals(const DecimalDigits18& leading, char separator) {
    // The fixed form has at most 6 + 3 characters, the other form at most
    // 6 + 2 and the exponent.
    char out[64];
    std::size_t len = 0;
    const auto put = [&out, &len](char c) { out[len++] = c; };

    if (leading.digits[0] == '0') return {'0', separator, '0', '0'};
    const char* d = leading.digits.data();
    int e = leading.exponent;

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
