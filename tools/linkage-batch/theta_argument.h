// The --theta of the subcommands, read exactly as the window reads its box.
#pragma once

#include <string_view>

namespace linkage::batch {

/// theta as ParseTheta reads `text` with `separator`. Throws BatchError with
/// the message the window would show, full stop included, e.g.
/// "'abc' is not a valid floating point value." or "Floating point overflow.".
float ThetaArgument(std::string_view text, char separator);

/// The --theta of `run` and `power`, which simulate a probability: as
/// ThetaArgument, and throws BatchError ("--theta '<text>' is not a
/// probability: ...") for a value outside [0, 1] instead of the clamping
/// that a press of "Simulate" applies.
float ProbabilityArgument(std::string_view text, char separator);

}  // namespace linkage::batch
