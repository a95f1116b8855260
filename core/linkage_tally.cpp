#include "linkage_tally.h"

#include "number_text.h"

namespace linkage {

LinkageTexts TallyLinkage(bool clearValues, const RecombinationFlags& flags, DemoCounters& counters,
                          char separator) {
    if (clearValues) {
        counters.recombinants = 0;
        counters.nonrecombinants = 0;
    }
    for (int g = 1; g <= kFlagRows; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            const std::int32_t f = flags.flag(g, i);
            if (f == 1) ++counters.recombinants;
            if (f == 0) ++counters.nonrecombinants;
        }
    }
    // Both counts convert exactly to extended precision; the quotient is
    // rounded once, as the printed digits depend on it.
    const long double rf = static_cast<long double>(counters.recombinants) /
                           static_cast<long double>(counters.recombinants + counters.nonrecombinants);
    return {CountText(counters.recombinants), CountText(counters.nonrecombinants),
            "RF = " + FormatTwoDecimals(rf, separator)};
}

}  // namespace linkage
