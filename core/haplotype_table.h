// The "Linkage Disequilibrium" half of the results: the 2 x 2 table of
// generation 5's maternal haplotypes and Pearson's chi-square.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "counters.h"
#include "pedigree.h"

namespace linkage {

/// Derived from the table by ComputeLdStatistics. The expected counts and
/// the statistic are single precision on purpose: that rounding is part of
/// the digits the student sees.
struct LdStatistics {
    std::int64_t total = 0;
    float expectedDM = 0.0f;
    float expectedDm = 0.0f;
    float expecteddM = 0.0f;
    float expecteddm = 0.0f;
    float chiSquare = 0.0f;
};

/// Texts for DaMab, DaMbb, DbMab and DbMbb (D M, D m, d M, d m).
using HaplotypeTexts = std::array<std::string, 4>;

/// Zeroes the four haplotype counters when clearValues is set, then adds
/// chromosome 1 of each of the 32 individuals of generation 5 to exactly one
/// of them. Reads nothing else of the pedigree. No text: for callers that
/// only need the counts. Cannot fail.
void CountHaplotypes(bool clearValues, const Pedigree& pedigree, DemoCounters& counters);

/// CountHaplotypes, then the decimal texts of the four counters. Cannot fail.
HaplotypeTexts TallyHaplotypes(bool clearValues, const Pedigree& pedigree, DemoCounters& counters);

/// Recomputes `stats` from the four counters, without any text: the same
/// arithmetic as ComputeLdStatistics, for callers that test many tables.
/// Returns false, instead of throwing, when an expected count is zero (an
/// empty row or column); `total` and the expected counts are then stored and
/// `chiSquare` keeps its previous value. Cannot fail otherwise.
bool TryComputeChiSquare(const DemoCounters& counters, LdStatistics& stats) noexcept;

/// Whether TryComputeChiSquare would succeed on `counters` with
/// double(chiSquare) > critical: the same answer, bit for bit, but usually
/// decided in double precision without the extended arithmetic: for counts
/// and total in [0, 2^26), when the double estimate of the statistic lies
/// farther than 2^-21 (statistic + 3 total) + 10^-6 from `critical`. Any
/// table, including an empty row or column, negative counts or huge totals,
/// is answered (the doubtful ones by TryComputeChiSquare itself). Cannot
/// fail.
bool ChiSquareExceeds(const DemoCounters& counters, double critical) noexcept;

/// TryComputeChiSquare that throws DemoError(kInvalidOperationMessage) where
/// it would return false, leaving `stats` the same way.
void ComputeChiSquare(const DemoCounters& counters, LdStatistics& stats);

/// The chi-square's text as the window shows it: "Chi = " followed by
/// FormatTwoDecimals of `stats.chiSquare`. Cannot fail.
std::string ChiSquareText(const LdStatistics& stats, char separator);

/// Recomputes `stats` from the four counters and returns "Chi = " followed
/// by FormatTwoDecimals of the statistic. Row-by-column products are formed
/// in 128 bits, so tables beyond the 32-bit range stay right.
///
/// Throws DemoError(kInvalidOperationMessage) when an expected count is
/// zero (an empty row or column); `total` and the expected counts are then
/// already stored and `chiSquare` keeps its previous value.
std::string ComputeLdStatistics(const DemoCounters& counters, LdStatistics& stats, char separator);

}  // namespace linkage
