#include "statistics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace linkage {

namespace {

__extension__ using Wide = __int128;

// count * log10(2 count / n), the term's share of log10 L(RF) / L(1/2);
// 0 log 0 = 0.
double LodTerm(std::int64_t count, std::int64_t n) {
    if (count == 0) return 0.0;
    return static_cast<double>(count) * std::log10(2.0 * static_cast<double>(count) / static_cast<double>(n));
}

}  // namespace

double LodScore(std::int64_t recombinants, std::int64_t nonrecombinants) {
    const std::int64_t n = recombinants + nonrecombinants;
    if (n <= 0) return 0.0;
    // Written as r log10(2 RF) + (n - r) log10(2 (1 - RF)) rather than with
    // n log10(2) apart, so that no large terms cancel; rounding can still
    // leave a hair below zero at RF = 1/2, where the score is exactly 0.
    return std::max(0.0, LodTerm(recombinants, n) + LodTerm(nonrecombinants, n));
}

bool LodExceeds(std::int64_t recombinants, std::int64_t nonrecombinants, double threshold) {
    const std::int64_t n = recombinants + nonrecombinants;
    constexpr std::int64_t kBoundLimit = std::int64_t{1} << 50;
    if (recombinants >= 0 && nonrecombinants >= 0 && n > 0 && n < kBoundLimit && threshold > 0.0) {
        // LOD = n KL(RF || 1/2) / ln 10, and the divergence (in nats) lies
        // between 2 (RF - 1/2)^2 (Pinsker) and 4 (RF - 1/2)^2 (the
        // chi-square bound); with x = r - (n - r) = 2 n (RF - 1/2):
        //   x^2 / (2 n ln 10) <= LOD <= x^2 / (n ln 10).
        // LodScore's rounding stays below n 2^-50: each term's logarithm
        // is off by a few ulps of a value at most log10(2) n / count in size,
        // and of its argument's rounding, 2^-53 / ln 10. The margin doubles
        // that and covers the bounds' own rounding; inside it, and for the
        // few counts between the bounds, the score is computed.
        const double x = static_cast<double>(recombinants - nonrecombinants);  // exact below 2^53
        const double nLn10 = static_cast<double>(n) * std::numbers::ln10;
        const double lower = x * x / (2.0 * nLn10);
        const double upper = x * x / nLn10;
        const double margin = static_cast<double>(n) * 0x1p-49 + 0x1p-40;
        if (lower > threshold + margin) return true;
        if (upper < threshold - margin) return false;
    }
    return LodScore(recombinants, nonrecombinants) > threshold;
}

double ChiSquarePValue1(double chiSquare) {
    if (std::isnan(chiSquare)) return chiSquare;
    if (chiSquare <= 0.0) return 1.0;
    // X = Z^2 with Z standard normal: P(X > x) = P(|Z| > sqrt(x)).
    return std::erfc(std::sqrt(chiSquare / 2.0));
}

std::optional<double> DPrime(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    const Wide rowD = Wide{a} + b;
    const Wide rowd = Wide{c} + d;
    const Wide columnM = Wide{a} + c;
    const Wide columnm = Wide{b} + d;
    if (rowD == 0 || rowd == 0 || columnM == 0 || columnm == 0) return std::nullopt;

    // With N the total, N^2 D = ad - bc and N^2 Dmax is a product of a row and
    // a column total, so the ratio is taken of exact integers and N cancels.
    const Wide numerator = Wide{a} * d - Wide{b} * c;
    if (numerator == 0) return 0.0;
    const Wide dmax =
        numerator > 0 ? std::min(rowD * columnm, rowd * columnM) : std::min(rowD * columnM, rowd * columnm);
    return static_cast<double>(numerator) / static_cast<double>(dmax);
}

PressStatistics PressRfRow(std::int64_t press, std::int64_t recombinants, std::int64_t nonrecombinants) {
    PressStatistics s;
    s.press = press;
    s.recombinants = recombinants;
    s.nonrecombinants = nonrecombinants;
    const std::int64_t n = recombinants + nonrecombinants;
    if (n > 0) {
        s.rf = static_cast<double>(recombinants) / static_cast<double>(n);
        s.rfStandardError = std::sqrt(s.rf * (1.0 - s.rf) / static_cast<double>(n));
    }
    return s;
}

PressStatistics ComputePressStatistics(std::int64_t press, const DemoCounters& counters, const LdStatistics& ld,
                                       bool ldDefined) {
    PressStatistics s = PressRfRow(press, counters.recombinants, counters.nonrecombinants);
    s.lod = LodScore(counters.recombinants, counters.nonrecombinants);

    s.countDM = counters.countDM;
    s.countDm = counters.countDm;
    s.countdM = counters.countdM;
    s.countdm = counters.countdm;
    if (ldDefined) {
        s.chiSquare = static_cast<double>(ld.chiSquare);
        s.pValue = ChiSquarePValue1(*s.chiSquare);
        if (ld.total > 0) s.r2 = *s.chiSquare / static_cast<double>(ld.total);
    }
    s.dPrime = DPrime(counters.countDM, counters.countDm, counters.countdM, counters.countdm);
    return s;
}

}  // namespace linkage
