// The pooled LOD score as a curve over theta, as linkage analysis is read
// from it: its maximum, the LOD = 3 line it is compared with, and the 1-LOD
// support interval. Double precision; free of any toolkit, file or terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace linkage::results {

/// Phase-known LOD score of `recombinants` R and `nonrecombinants` NR at
/// `theta`:  R log10(theta) + NR log10(1 - theta) + (R + NR) log10(2),
/// with 0 log10 0 taken as 0. Computed as R log10(2 theta) + NR log10(2 (1 -
/// theta)), so that no large terms cancel near theta = 1/2, where the score
/// is exactly 0. -infinity where a count is positive and its factor is 0
/// (theta = 0 with R > 0). For theta in [0, 1] and counts >= 0; cannot fail.
double LodAt(std::int64_t recombinants, std::int64_t nonrecombinants, double theta);

/// The support interval is found by bisection to this width in theta.
inline constexpr double kSupportPrecision = 1e-12;

/// Points of the tabulated curve: theta = k / 100 for k = 0 .. 50.
inline constexpr int kLodCurvePoints = 51;

struct LodCurve {
    std::vector<double> theta;  // k / 100, k = 0 .. 50
    std::vector<double> lod;    // LodAt at each theta; may hold -infinity at theta 0
    double maxTheta = 0.5;      // where the curve peaks on [0, 0.5]: RF, or 0.5 when RF > 0.5 or
                                // there are no transmissions
    double maxLod = 0;          // the LOD there, never negative
    double supportLow = 0;      // the 1-LOD support interval: where the curve is maxLod - 1, on
    double supportHigh = 0.5;   // either side of maxTheta, within [0, 0.5] (an end of the range
                                // when the curve stays above maxLod - 1 up to it)
};

/// The curve of the pooled counts. The maximum is the LOD score that the
/// run's table shows at RF when RF <= 0.5. With no transmissions at all the
/// curve is 0 everywhere and peaks at 0.5, with the support interval the
/// whole range. For counts >= 0; cannot fail beyond running out of memory.
LodCurve ComputeLodCurve(std::int64_t recombinants, std::int64_t nonrecombinants);

/// The CSV of the tabulated curve: the header "theta,lod", then one line per
/// point at full precision ("-inf" where the LOD is minus infinity), each
/// ending in '\n'.
std::string LodCurveCsv(const LodCurve& curve);

}  // namespace linkage::results
