#include "haplotype_table.h"

#include <cstdint>

#include "demo_error.h"
#include "extended.h"
#include "number_text.h"

namespace linkage {

namespace {

constexpr int kLastGeneration = 5;

__extension__ using Wide = __int128;

float Expected(std::int64_t rowTotal, std::int64_t columnTotal, std::int64_t total) {
    // Formed in 128 bits so no table size can wrap it. Below 2^64 it converts
    // exactly to the 64-bit significand; the quotient is rounded to extended,
    // then to single.
    const Wide product = static_cast<Wide>(rowTotal) * columnTotal;
    const bool fits = product >= INT64_MIN && product <= INT64_MAX;
    const Extended wide =
        fits ? Extended(static_cast<std::int64_t>(product))
             : Extended::FromScaled(product < 0, static_cast<UWide>(product < 0 ? -product : product), 0);
    return (wide / Extended(total)).ToFloat();
}

// (E - O)^2 / E, each step rounded to extended. The caller has made sure E
// is not zero.
Extended Term(float expected, std::int64_t observed) {
    const Extended e(expected);
    const Extended diff = e - Extended(observed);
    const Extended square = diff * diff;
    return square / e;
}

}  // namespace

void CountHaplotypes(bool clearValues, const Pedigree& pedigree, DemoCounters& counters) {
    if (clearValues) {
        counters.countDM = 0;
        counters.countDm = 0;
        counters.countdM = 0;
        counters.countdm = 0;
    }
    // Counted by cell index, without branches on the alleles. Index 0..3 is
    // D M, D m, d M, d m.
    std::int64_t cell[4] = {0, 0, 0, 0};
    for (int i = 1; i <= (1 << kLastGeneration); ++i) {
        const Chromosome& haplotype = pedigree[HeapIndex(kLastGeneration, i)].chromosome[1];
        ++cell[2 * (haplotype.disease != 1) + (haplotype.marker != 1)];
    }
    counters.countDM += cell[0];
    counters.countDm += cell[1];
    counters.countdM += cell[2];
    counters.countdm += cell[3];
}

HaplotypeTexts TallyHaplotypes(bool clearValues, const Pedigree& pedigree, DemoCounters& counters) {
    CountHaplotypes(clearValues, pedigree, counters);
    return {CountText(counters.countDM), CountText(counters.countDm), CountText(counters.countdM),
            CountText(counters.countdm)};
}

bool TryComputeChiSquare(const DemoCounters& counters, LdStatistics& stats) noexcept {
    const std::int64_t a = counters.countDM;
    const std::int64_t b = counters.countDm;
    const std::int64_t c = counters.countdM;
    const std::int64_t d = counters.countdm;

    stats.total = a + b + c + d;
    stats.expectedDM = Expected(a + b, a + c, stats.total);
    stats.expectedDm = Expected(a + b, b + d, stats.total);
    stats.expecteddM = Expected(a + c, c + d, stats.total);
    stats.expecteddm = Expected(b + d, c + d, stats.total);

    // A zero expected count is the undefined 0/0 of an empty row or column.
    if (stats.expectedDM == 0.0f || stats.expectedDm == 0.0f || stats.expecteddM == 0.0f || stats.expecteddm == 0.0f) {
        return false;
    }
    Extended sum = Term(stats.expectedDM, a);
    sum += Term(stats.expectedDm, b);
    sum += Term(stats.expecteddM, c);
    sum += Term(stats.expecteddm, d);
    stats.chiSquare = sum.ToFloat();
    return true;
}

bool ChiSquareExceeds(const DemoCounters& counters, double critical) noexcept {
    const std::int64_t o[4] = {counters.countDM, counters.countDm, counters.countdM, counters.countdm};
    // Below 2^26 every row-by-column product is an exact double.
    constexpr std::int64_t kExactLimit = std::int64_t{1} << 26;
    bool small = true;
    for (const std::int64_t count : o) small = small && count >= 0 && count < kExactLimit;
    const std::int64_t total = o[0] + o[1] + o[2] + o[3];
    if (small && total < kExactLimit) {
        // An empty table or an empty row or column is a failed statistic
        // (0/0 there gives NaN, which no critical value is below).
        const std::int64_t rowD = o[0] + o[1];
        const std::int64_t rowd = o[2] + o[3];
        const std::int64_t columnM = o[0] + o[2];
        const std::int64_t columnm = o[1] + o[3];
        if (rowD == 0 || rowd == 0 || columnM == 0 || columnm == 0) return false;

        // Each expected count here is the exact quotient rounded to double
        // and then to single; the exact path rounds it to extended and then
        // to single, so the two singles differ by at most one ulp, a
        // relative d <= 2^-23. As (e - o)^2 / e = o^2/e - 2o + e, such a
        // change moves a term by at most (term + 2o + e) |d| / (1 - |d|),
        // and the sum by about 2^-23 (chi + 3 total), since the observed and
        // the expected counts each add up to the total. The final rounding
        // to single adds 2^-24 chi, the double arithmetic here a few 2^-53.
        // Outside four times that margin the answer cannot differ.
        const double t = static_cast<double>(total);
        const std::int64_t rows[4] = {rowD, rowD, rowd, rowd};
        const std::int64_t columns[4] = {columnM, columnm, columnM, columnm};
        double chi = 0.0;
        for (int i = 0; i < 4; ++i) {
            const double e = static_cast<float>(static_cast<double>(rows[i] * columns[i]) / t);
            const double diff = e - static_cast<double>(o[i]);
            chi += diff * diff / e;
        }
        const double margin = 0x1p-21 * (chi + 3.0 * t) + 1e-6;
        if (chi > critical + margin) return true;
        if (chi < critical - margin) return false;
    }
    LdStatistics stats;
    return TryComputeChiSquare(counters, stats) && static_cast<double>(stats.chiSquare) > critical;
}

void ComputeChiSquare(const DemoCounters& counters, LdStatistics& stats) {
    if (!TryComputeChiSquare(counters, stats)) throw DemoError(std::string(kInvalidOperationMessage));
}

std::string ChiSquareText(const LdStatistics& stats, char separator) {
    return "Chi = " + FormatTwoDecimals(Extended(stats.chiSquare), separator);
}

std::string ComputeLdStatistics(const DemoCounters& counters, LdStatistics& stats, char separator) {
    ComputeChiSquare(counters, stats);
    return ChiSquareText(stats, separator);
}

}  // namespace linkage
