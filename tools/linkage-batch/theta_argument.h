// The --theta of the subcommands, read exactly as the window reads its box.
#pragma once

#include <string_view>

namespace linkage::batch {

/// theta as ParseTheta reads `text` with `separator`. Throws BatchError with
/// the message the window would show, full stop included, e.g.
/// "'abc' is not a valid floating point value." or "Floating point overflow.".
float ThetaArgument(std::string_view text, char separator);

}  // namespace linkage::batch
