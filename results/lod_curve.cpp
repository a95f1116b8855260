#include "lod_curve.h"

#include <cmath>

#include "statistics.h"
#include "table_output.h"

namespace linkage::results {
namespace {

// count * log10(factor), with 0 log 0 = 0.
double Term(std::int64_t count, double factor) {
    if (count == 0) return 0.0;
    return static_cast<double>(count) * std::log10(factor);
}

// The theta in [from, to] where the curve crosses `level`, the curve rising
// from `from` to `to` when `rising`, falling otherwise; the curve is concave,
// so each side of its peak crosses a level at most once.
double Crossing(std::int64_t r, std::int64_t nr, double level, double from, double to, bool rising) {
    double low = from, high = to;
    while (high - low > kSupportPrecision) {
        const double middle = low + (high - low) / 2;
        const bool above = LodAt(r, nr, middle) >= level;
        if (above == rising) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return low + (high - low) / 2;
}

}  // namespace

double LodAt(std::int64_t recombinants, std::int64_t nonrecombinants, double theta) {
    return Term(recombinants, 2.0 * theta) + Term(nonrecombinants, 2.0 * (1.0 - theta));
}

LodCurve ComputeLodCurve(std::int64_t recombinants, std::int64_t nonrecombinants) {
    LodCurve curve;
    for (int k = 0; k < kLodCurvePoints; ++k) {
        const double theta = k / 100.0;
        curve.theta.push_back(theta);
        curve.lod.push_back(LodAt(recombinants, nonrecombinants, theta));
    }
    const std::int64_t n = recombinants + nonrecombinants;
    if (n <= 0 || 2 * recombinants >= n) {
        // Flat, or rising all the way: the peak is the range's end, where
        // the score is exactly 0.
        curve.maxTheta = 0.5;
        curve.maxLod = 0.0;
    } else {
        curve.maxTheta = static_cast<double>(recombinants) / static_cast<double>(n);
        curve.maxLod = LodScore(recombinants, nonrecombinants);
    }
    const double level = curve.maxLod - 1.0;
    // At theta 0 the curve is -infinity when R > 0, and at its peak when
    // R = 0; at 0.5 it is 0, above the level when the peak is below 1.
    curve.supportLow = recombinants == 0 || n <= 0
                           ? 0.0
                           : Crossing(recombinants, nonrecombinants, level, 0.0, curve.maxTheta, true);
    curve.supportHigh = level < 0.0 ? 0.5 : Crossing(recombinants, nonrecombinants, level, curve.maxTheta, 0.5, false);
    return curve;
}

std::string LodCurveCsv(const LodCurve& curve) {
    std::string csv = CsvLine({"theta", "lod"}) + '\n';
    for (std::size_t k = 0; k < curve.theta.size(); ++k) {
        csv += CsvLine({FullPrecision(curve.theta[k]), FullPrecision(curve.lod[k])}) + '\n';
    }
    return csv;
}

}  // namespace linkage::results
