// The one way the file writing gives up: a one-line message naming the file
// and the reason, for the program to show as it shows its other failures.
#pragma once

#include <stdexcept>
#include <string>

namespace linkage::files {

/// "cannot write '<path>': <reason>". The caller decides how it is shown
/// (linkage-batch escapes it on standard error, the desktop in its error box).
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message), message_(message) {}

    /// The whole message; unlike what(), it survives a NUL byte in the path.
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

}  // namespace linkage::files
