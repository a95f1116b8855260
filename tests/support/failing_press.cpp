/*
 * Presses repeatedly on one running state until a press reports an error.
 */
#include "failing_press.h"

namespace linkage::reference {

std::optional<FailingPress> FirstFailingPress(const std::string& thetaText, std::int64_t limit) {
    DemoState state;
    ZeroCounters(state);
    for (std::int64_t press = 1; press <= limit; ++press) {
        // Copied before the press, which changes state in place.
        const DemoState before = state;
        if (RunSimulateCommand(state, thetaText, true).error) return FailingPress{press, before};
    }
    return std::nullopt;
}

}  // namespace linkage::reference
