#include "linkage_tally.h"

#include "number_text.h"

namespace linkage {

void CountTransmissions(bool clearValues, const RecombinationFlags& flags, DemoCounters& counters) {
    if (clearValues) {
        counters.recombinants = 0;
        counters.nonrecombinants = 0;
    }
    for (int g = 1; g <= kFlagRows; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            // Two tests without branches: the flags are coin flips to a
            // predictor, and counting many pedigrees makes this hot.
            const std::int32_t f = flags.flag(g, i);
            counters.recombinants += f == 1;
            counters.nonrecombinants += f == 0;
        }
    }
}

LinkageTexts TallyLinkage(bool clearValues, const RecombinationFlags& flags, DemoCounters& counters, char separator) {
    CountTransmissions(clearValues, flags, counters);
    // Both counts convert exactly to extended precision; the quotient is
    // rounded once, as the printed digits depend on it.
    const Extended rf = Extended(counters.recombinants) / Extended(counters.recombinants + counters.nonrecombinants);
    return {CountText(counters.recombinants), CountText(counters.nonrecombinants),
            "RF = " + FormatTwoDecimals(rf, separator)};
}

}  // namespace linkage
