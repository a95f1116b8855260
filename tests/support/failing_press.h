// Finding a press whose own haplotype table has an empty row or column, the
// LD test's failure, by pressing from start-up as a class would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "simulate_command.h"

namespace linkage::reference {

struct FailingPress {
    std::int64_t number = 0;  // 1 for the first press from start-up
    DemoState before;         // the state just before that press
};

/// The first press from start-up at `thetaText`, "Clear values" ticked on
/// every press, whose table has an empty row or column; none within `limit`
/// presses gives nothing.
std::optional<FailingPress> FirstFailingPress(const std::string& thetaText, std::int64_t limit = 200000);

}  // namespace linkage::reference
