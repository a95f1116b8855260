// The one way linkage-batch gives up: a message for standard error and an
// exit code. Bad usage, bad input and output files that cannot be written
// end with 2, standard output that cannot take the results with 1; a press's
// own failure does not end the run (it is part of the output).
#pragma once

#include <stdexcept>
#include <string>

namespace linkage::batch {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitWriteFailed = 1;  // standard output could not take the results

/// A one-line message, printed as "linkage-batch: <message>" with control
/// characters and invalid UTF-8 shown as escapes.
class BatchError : public std::runtime_error {
public:
    explicit BatchError(const std::string& message, int exitCode = kExitUsage)
        : std::runtime_error(message), message_(message), exitCode_(exitCode) {}

    /// The whole message; unlike what(), it survives a NUL byte echoed from
    /// the input.
    const std::string& message() const noexcept { return message_; }
    int exitCode() const noexcept { return exitCode_; }

private:
    std::string message_;
    int exitCode_;
};

}  // namespace linkage::batch
