// Pooled statistics of a run of presses: the standard error and LOD score of
// the recombination fraction, and the p-value, r2 and D' of the haplotype
// table. Double precision throughout; the chi-square itself is the one the
// window shows, so a table of these rows matches the window press by press.
#pragma once

#include <cstdint>
#include <optional>

#include "counters.h"
#include "haplotype_table.h"

namespace linkage {

/// One row of the pooled table after a press.
struct PressStatistics {
    std::int64_t press = 0;  // 1-based press number
    std::int64_t recombinants = 0, nonrecombinants = 0;
    double rf = 0, rfStandardError = 0;  // sqrt(rf (1 - rf) / n), n = all transmissions
    double lod = 0;                      // log10 L(rf) / L(1/2), phase known
    std::int64_t countDM = 0, countDm = 0, countdM = 0, countdm = 0;
    std::optional<double> chiSquare;  // the program's own statistic (LdStatistics::chiSquare, the float the window
                                      // shows, widened); empty when a row or column is empty
    std::optional<double> pValue;     // upper tail, 1 degree of freedom
    std::optional<double> r2;         // chiSquare / N
    std::optional<double> dPrime;     // D' of the haplotype table
};

/// The press, counts, RF and its standard error of a press's row: what every
/// row has, the charts' cheap rows included. With no transmissions RF and its
/// standard error are 0. Cannot fail.
PressStatistics PressRfRow(std::int64_t press, std::int64_t recombinants, std::int64_t nonrecombinants);

/// Pooled statistics after a press, from the state's counters and LD statistics.
/// `ldDefined` says whether ComputeLdStatistics succeeded for this press; when
/// it is false the chi-square, p-value and r2 are empty (D' is computed from
/// the counts alone and is empty exactly when a row or column is empty).
/// With no transmissions at all RF, its standard error and the LOD are 0.
/// Cannot fail.
PressStatistics ComputePressStatistics(std::int64_t press, const DemoCounters& counters, const LdStatistics& ld,
                                       bool ldDefined);

/// LOD score for linkage at the estimate RF = r / (r + n) against free
/// recombination (1/2), every transmission's phase known:
///   r log10(RF) + n log10(1 - RF) + (r + n) log10(2), with 0 log 0 = 0.
/// Never negative (RF is the maximum-likelihood estimate); 0 when r + n is 0.
/// Cannot fail.
double LodScore(std::int64_t recombinants, std::int64_t nonrecombinants);

/// Whether LodScore(recombinants, nonrecombinants) > threshold: the same
/// answer, for any counts and threshold, mostly found without a logarithm
/// (the power curve asks it once per pedigree). Cannot fail.
bool LodExceeds(std::int64_t recombinants, std::int64_t nonrecombinants, double threshold);

/// P(X > chiSquare) for X ~ chi-square with 1 degree of freedom,
/// erfc(sqrt(chiSquare / 2)). 1 for chiSquare <= 0; NaN for NaN.
double ChiSquarePValue1(double chiSquare);

/// Signed D' of the 2 x 2 haplotype table with cells a = D M, b = D m,
/// c = d M, d = d m: D = p(DM) - p(D) p(M), divided by
///   min(p(D) (1 - p(M)), (1 - p(D)) p(M))   when D > 0,
///   min(p(D) p(M), (1 - p(D)) (1 - p(M)))   when D < 0,
/// so D' lies in [-1, 1]: +1 when D travels only with M (the founder's
/// coupling phase), -1 when D travels only with m, 0 for independence.
/// Empty when a row or a column of the table is empty (D' is then undefined).
/// Cannot fail.
std::optional<double> DPrime(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

inline constexpr double kChiSquareCritical5 = 3.841;
inline constexpr double kLodThreshold = 3.0;

}  // namespace linkage
