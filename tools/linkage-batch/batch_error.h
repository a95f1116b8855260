// The one way linkage-batch gives up: a message for standard error and exit
// code 2. Bad usage, bad input and output files that cannot be written all
// end this way; a press's own failure does not (it is part of the output).
#pragma once

#include <stdexcept>
#include <string>

namespace linkage::batch {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitWriteFailed = 1;  // standard output could not take the results

/// A one-line message, printed as "linkage-batch: <message>".
class BatchError : public std::runtime_error {
public:
    explicit BatchError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace linkage::batch
