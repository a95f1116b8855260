// The "Linkage" half of the results: recombinant and nonrecombinant
// transmissions and the estimated recombination fraction.
#pragma once

#include <array>
#include <string>

#include "counters.h"
#include "pedigree.h"

namespace linkage {

/// Texts for rbox, nrbox and RF, in that order.
using LinkageTexts = std::array<std::string, 3>;

/// Zeroes `recombinants` and `nonrecombinants` when clearValues is set, then
/// counts the 62 used flags into them (columns beyond 2^g are never read).
/// No text: for callers that count many pedigrees. Cannot fail.
void CountTransmissions(bool clearValues, const RecombinationFlags& flags, DemoCounters& counters);

/// CountTransmissions, then the texts: the two counts and
/// RF = recombinants / (recombinants + nonrecombinants) in extended
/// precision, written as "RF = " + FormatTwoDecimals. Cannot fail.
LinkageTexts TallyLinkage(bool clearValues, const RecombinationFlags& flags, DemoCounters& counters, char separator);

}  // namespace linkage
