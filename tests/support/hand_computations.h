// Results worked out by hand, independently of the code under test: the LOD
// score as the textbook writes it, what a press counts as a detection in a
// power curve, and the random source run backwards.
#pragma once

#include <cmath>
#include <cstdint>

#include "random_source.h"

namespace linkage::reference {

/// LOD of `recombinants` among `recombinants + nonrecombinants` phase-known
/// transmissions at RF = their share, against 1/2. Meaningless for no
/// transmissions at all.
inline double HandLod(std::int64_t recombinants, std::int64_t nonrecombinants) {
    const double total = static_cast<double>(recombinants + nonrecombinants);
    const double rf = static_cast<double>(recombinants) / total;
    double lod = total * std::log10(2.0);
    if (recombinants > 0) lod += static_cast<double>(recombinants) * std::log10(rf);
    if (nonrecombinants > 0) lod += static_cast<double>(nonrecombinants) * std::log10(1.0 - rf);
    return lod;
}

/// Whether a press detected linkage disequilibrium at 5%: it produced its
/// chi-square (no empty row or column) and the single-precision statistic,
/// read as a double, exceeds 3.841.
inline bool HandLdDetected(bool pressFailed, float chiSquare) {
    return !pressFailed && static_cast<double>(chiSquare) > 3.841;
}

/// Whether the pooled transmissions detect linkage: a LOD above 3.
inline bool HandLinkageDetected(std::int64_t recombinants, std::int64_t nonrecombinants) {
    return HandLod(recombinants, nonrecombinants) > 3;
}

/// The random source's state one step before `state`, so that a test can
/// make a chosen draw land on a chosen state.
constexpr std::uint32_t PreviousState(std::uint32_t state) {
    // The multiplier is odd, so it has an inverse mod 2^32; Newton's
    // iteration doubles the correct low bits each step, 5 steps give 32.
    std::uint32_t inverse = 1;
    for (int n = 0; n < 5; ++n) inverse *= 2u - RandomSource::kMultiplier * inverse;
    return (state - RandomSource::kIncrement) * inverse;
}

}  // namespace linkage::reference
