// The six running counts that the two tallies keep across presses.
#pragma once

#include <cstdint>

namespace linkage {

/// Pooled over every press since the main window was created, or over the
/// current pedigree alone when "Clear values" is ticked. Held in 64 bits so
/// that a long classroom session never wraps (a 32-bit sum would after 34
/// million presses, a 32-bit row-by-column product after 1,448).
struct DemoCounters {
    std::int64_t recombinants = 0;
    std::int64_t nonrecombinants = 0;
    std::int64_t countDM = 0;
    std::int64_t countDm = 0;
    std::int64_t countdM = 0;
    std::int64_t countdm = 0;
};

}  // namespace linkage
