#include "ld_test.h"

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
    const Extended wide = fits ? Extended(static_cast<std::int64_t>(product))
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
    // Counted by cell index, without branches on the alleles: counting many
    // pedigrees makes this hot. Index 0..3 is D M, D m, d M, d m.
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
    if (stats.expectedDM == 0.0f || stats.expectedDm == 0.0f || stats.expecteddM == 0.0f ||
        stats.expecteddm == 0.0f) {
        return false;
    }
    Extended sum = Term(stats.expectedDM, a);
    sum += Term(stats.expectedDm, b);
    sum += Term(stats.expecteddM, c);
    sum += Term(stats.expecteddm, d);
    stats.chiSquare = sum.ToFloat();
    return true;
}

void ComputeChiSquare(const DemoCounters& counters, LdStatistics& stats) {
    if (!TryComputeChiSquare(counters, stats)) throw DemoError(std::string(kInvalidOperationMessage));
}

std::string ComputeLdStatistics(const DemoCounters& counters, LdStatistics& stats, char separator) {
    ComputeChiSquare(counters, stats);
    return "Chi = " + FormatTwoDecimals(Extended(stats.chiSquare), separator);
}

}  // namespace linkage
