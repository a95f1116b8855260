#include "decimal_conversion.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace linkage {

namespace {

// Just enough of an unsigned big integer for exact decimal conversion:
// 64-bit limbs, least significant first, no leading zero limbs.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value = 0) {
        if (value != 0) limbs_.push_back(value);
    }

    bool IsZero() const { return limbs_.empty(); }

    std::int64_t BitLength() const {
        if (limbs_.empty()) return 0;
        return static_cast<std::int64_t>(limbs_.size()) * 64 - std::countl_zero(limbs_.back());
    }

    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend) {
        UWide carry = addend;
        for (std::uint64_t& limb : limbs_) {
            const UWide t = static_cast<UWide>(limb) * factor + carry;
            limb = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint64_t>(carry));
        Trim();
    }

    void MultiplyByPowerOfFive(std::int64_t n) {
        constexpr std::uint64_t kFive27 = 7450580596923828125ull;  // 5^27, the largest power below 2^64
        for (; n >= 27; n -= 27) MultiplyAdd(kFive27, 0);
        std::uint64_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        if (rest != 1) MultiplyAdd(rest, 0);
    }

    void ShiftLeft(std::int64_t bits) {
        if (limbs_.empty() || bits <= 0) return;
        const auto whole = static_cast<std::size_t>(bits / 64);
        const int part = static_cast<int>(bits % 64);
        if (part != 0) {
            std::uint64_t carry = 0;
            for (std::uint64_t& limb : limbs_) {
                const std::uint64_t next = limb >> (64 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0);
    }

    /// Bits [from, from + 128) as a number; bits below 0 read as zero.
    UWide Window(std::int64_t from) const {
        UWide result = 0;
        for (int k = 0; k < 128; k += 64) {
            result |= static_cast<UWide>(Bits64(from + k)) << k;
        }
        return result;
    }

    /// Whether any bit below `bit` is set.
    bool AnyBelow(std::int64_t bit) const {
        for (std::size_t i = 0; i < limbs_.size() && static_cast<std::int64_t>(i) * 64 < bit; ++i) {
            const std::int64_t remaining = bit - static_cast<std::int64_t>(i) * 64;
            const std::uint64_t mask = remaining >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << remaining) - 1;
            if ((limbs_[i] & mask) != 0) return true;
        }
        return false;
    }

    friend int Compare(const BigUnsigned& a, const BigUnsigned& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    /// this -= factor * b; the result must not be negative.
    void SubtractMultiple(const BigUnsigned& b, std::uint64_t factor) {
        UWide carry = 0;  // of the product
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            UWide product = carry;
            if (i < b.limbs_.size()) product += static_cast<UWide>(b.limbs_[i]) * factor;
            carry = product >> 64;
            const auto low = static_cast<std::uint64_t>(product);
            const std::uint64_t before = limbs_[i];
            limbs_[i] = before - low - borrow;
            borrow = (before < low || (before == low && borrow != 0)) ? 1 : 0;
        }
        Trim();
    }

private:
    std::uint64_t Bits64(std::int64_t from) const {
        const std::int64_t index = from >= 0 ? from / 64 : -((-from + 63) / 64);
        const int offset = static_cast<int>(from - index * 64);
        const std::uint64_t low = Limb(index);
        const std::uint64_t high = Limb(index + 1);
        return offset == 0 ? low : (low >> offset) | (high << (64 - offset));
    }
    std::uint64_t Limb(std::int64_t index) const {
        return index >= 0 && index < static_cast<std::int64_t>(limbs_.size()) ? limbs_[static_cast<std::size_t>(index)]
                                                                              : 0;
    }
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint64_t> limbs_;
};

// floor(num / den) for a quotient known to be below 2^64; num becomes the
// remainder. An estimate from the leading bits is never too large and falls
// short by at most a few units, which the loop makes up.
std::uint64_t DivideSmallQuotient(BigUnsigned& num, const BigUnsigned& den) {
    const std::int64_t shift = std::max<std::int64_t>(den.BitLength() - 64, 0);
    const auto denTop = static_cast<std::uint64_t>(den.Window(shift));
    const UWide numTop = num.Window(shift);
    auto quotient =
        static_cast<std::uint64_t>(shift == 0 ? numTop / denTop : numTop / (static_cast<UWide>(denTop) + 1));
    num.SubtractMultiple(den, quotient);
    while (Compare(num, den) >= 0) {
        num.SubtractMultiple(den, 1);
        ++quotient;
    }
    return quotient;
}

// The next quotient bit of a division whose remainder is num: doubles num,
// takes den off when it fits.
bool NextQuotientBit(BigUnsigned& num, const BigUnsigned& den) {
    num.ShiftLeft(1);
    if (Compare(num, den) < 0) return false;
    num.SubtractMultiple(den, 1);
    return true;
}

// The exponent of the last significand bit: the value is
// Significand() x 2^LastBitExponent.
std::int64_t LastBitExponent(SoftExtended value) {
    const std::int64_t biased = value.BiasedExponent();
    return (biased == 0 ? 1 : biased) - 16383 - 63;
}

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kTenTo17 = 100000000000000000ull;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ull;

// The digits text: one sequence over the integer digits and then the
// fraction digits, without copying either.
struct DigitSequence {
    std::string_view first;
    std::string_view second;

    std::size_t size() const { return first.size() + second.size(); }
    char operator[](std::size_t i) const { return i < first.size() ? first[i] : second[i - first.size()]; }

    std::size_t FirstNonZero() const {
        const std::size_t a = first.find_first_not_of('0');
        if (a != std::string_view::npos) return a;
        const std::size_t b = second.find_first_not_of('0');
        return b == std::string_view::npos ? std::string_view::npos : first.size() + b;
    }
    std::size_t LastNonZero() const {
        const std::size_t b = second.find_last_not_of('0');
        if (b != std::string_view::npos) return first.size() + b;
        return first.find_last_not_of('0');
    }
};

// Halfway points between neighbouring extended values have at most 11,516
// significant decimal digits (the longest are odd multiples of 2^-16446), so
// a value cut after this many digits, with a note that more nonzero digits
// followed, rounds exactly as the full text does.
constexpr std::int64_t kDecidingDigits = 11600;
// 10^4933 is beyond the largest extended value, about 1.19 x 10^4932, and
// 10^-4951 is below half the smallest subnormal, about 1.82 x 10^-4951.
constexpr std::int64_t kAboveLargest = 4933;
constexpr std::int64_t kBelowSmallest = -4952;

}  // namespace

DecimalDigits18 LeadingDecimalDigits(SoftExtended value) {
    DecimalDigits18 result;
    result.digits.fill('0');
    if (value.IsZero() || value.IsNaN() || value.IsInfinite()) return result;

    const std::uint64_t significand = value.Significand();
    const std::int64_t exponent2 = LastBitExponent(value);
    const std::int64_t leadingBit = exponent2 + 63 - std::countl_zero(significand);
    // floor(leadingBit x log10 2) + 1, give or take one; the loop corrects it.
    std::int64_t exponent10 = ((leadingBit * 1233) >> 12) + 1;
    for (;;) {
        // q = floor(value x 10^(18 - exponent10)) as num / den.
        const std::int64_t p = 18 - exponent10;
        BigUnsigned num(significand);
        BigUnsigned den(1);
        if (p >= 0) {
            num.MultiplyByPowerOfFive(p);
        } else {
            den.MultiplyByPowerOfFive(-p);
        }
        if (exponent2 + p >= 0) {
            num.ShiftLeft(exponent2 + p);
        } else {
            den.ShiftLeft(-(exponent2 + p));
        }
        // Guard against a quotient too wide for 64 bits before dividing.
        if (num.BitLength() - den.BitLength() > 62) {
            ++exponent10;
            continue;
        }
        std::uint64_t q = DivideSmallQuotient(num, den);
        if (q >= kTenTo18) {
            ++exponent10;
            continue;
        }
        if (q < kTenTo17) {
            --exponent10;
            continue;
        }
        num.ShiftLeft(1);
        const int half = Compare(num, den);
        if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
        if (q == kTenTo18) {
            q = kTenTo17;
            ++exponent10;
        }
        for (int i = 17; i >= 0; --i) {
            result.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + q % 10);
            q /= 10;
        }
        result.exponent = static_cast<int>(exponent10);
        return result;
    }
}

SoftExtended DecimalToExtended(bool negative, std::string_view intDigits, std::string_view fracDigits,
                               std::int64_t exponent10, bool& overflow) {
    overflow = false;
    const DigitSequence digits{intDigits, fracDigits};
    const std::size_t first = digits.FirstNonZero();
    if (first == std::string_view::npos) return negative ? -SoftExtended() : SoftExtended();
    const std::size_t last = digits.LastNonZero();

    // The value is D x 10^scale with D the significant digits from `first`
    // to `last`; `leading` is the decimal exponent of the first of them.
    const auto clampedExponent = std::clamp<std::int64_t>(exponent10, -(std::int64_t{1} << 40), std::int64_t{1} << 40);
    const std::int64_t leading = clampedExponent - static_cast<std::int64_t>(fracDigits.size()) +
                                 static_cast<std::int64_t>(digits.size() - 1 - first);
    if (leading >= kAboveLargest) {
        overflow = true;
        return SoftExtended::FromFields(negative, 0x7FFF, kLeadingBit);
    }
    if (leading <= kBelowSmallest) return negative ? -SoftExtended() : SoftExtended();

    const std::int64_t significant = static_cast<std::int64_t>(last - first + 1);
    const std::int64_t kept = std::min(significant, kDecidingDigits);
    const bool moreFollow = kept < significant;
    const std::int64_t scale = leading - kept + 1;

    if (kept <= 19 && scale >= -27 && scale <= 27) {
        // The whole number and the power of ten are both exact, so one
        // multiplication or division rounds once to the nearest value.
        std::uint64_t whole = 0;
        for (std::int64_t i = 0; i < kept; ++i)
            whole = whole * 10 + static_cast<std::uint64_t>(digits[first + static_cast<std::size_t>(i)] - '0');
        std::uint64_t fives = 1;
        for (std::int64_t i = 0; i < (scale < 0 ? -scale : scale); ++i) fives *= 5;
        const SoftExtended power = SoftExtended::FromScaled(false, fives, scale < 0 ? -scale : scale);
        const SoftExtended magnitude = SoftExtended::FromScaled(false, whole, 0);
        const SoftExtended value = scale >= 0 ? magnitude * power : magnitude / power;
        return negative ? -value : value;
    }

    BigUnsigned num;
    {
        std::int64_t i = 0;
        while (i < kept) {
            std::uint64_t chunk = 0;
            std::uint64_t factor = 1;
            for (int n = 0; n < 19 && i < kept; ++n, ++i) {
                chunk = chunk * 10 + static_cast<std::uint64_t>(digits[first + static_cast<std::size_t>(i)] - '0');
                factor *= 10;
            }
            num.MultiplyAdd(factor, chunk);
        }
    }

    SoftExtended value;
    if (scale >= 0) {
        // An integer: its leading 128 bits and whether anything is set below.
        num.MultiplyByPowerOfFive(scale);
        const std::int64_t from = std::max<std::int64_t>(num.BitLength() - 128, 0);
        value = SoftExtended::FromScaled(negative, num.Window(from), scale + from, moreFollow || num.AnyBelow(from));
    } else {
        // D / 5^t x 2^-t: a quotient of 64 bits, two more bits, and whether
        // a remainder is left.
        BigUnsigned den(1);
        den.MultiplyByPowerOfFive(-scale);
        const std::int64_t k = 63 + den.BitLength() - num.BitLength();
        if (k >= 0) {
            num.ShiftLeft(k);
        } else {
            den.ShiftLeft(-k);
        }
        UWide q = DivideSmallQuotient(num, den);
        for (int n = 0; n < 2; ++n) q = (q << 1) | static_cast<UWide>(NextQuotientBit(num, den));
        value = SoftExtended::FromScaled(negative, q, scale - k - 2, moreFollow || !num.IsZero());
    }
    overflow = value.IsInfinite();
    return value;
}

}  // namespace linkage
