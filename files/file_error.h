// The one way the file writing gives up: a one-line message naming the file
// and the reason, for the program to show as it shows its other failures.
#pragma once

#include <stdexcept>
#include <string>

namespace linkage::files {

/// "cannot write '<path>': <reason>". The caller decides how it is shown
/// (linkage-batch escapes it on standard error, the desktop puts the reason
/// into its own sentence in its error box).
class FileError : public std::runtime_error {
public:
    FileError(const std::string& path, const std::string& reason)
        : std::runtime_error("cannot write '" + path + "': " + reason),
          message_("cannot write '" + path + "': " + reason),
          reason_(reason) {}

    /// The whole message; unlike what(), it survives a NUL byte in the path.
    const std::string& message() const noexcept { return message_; }
    /// Why the file could not be written ("No space left on device").
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string message_;
    std::string reason_;
};

}  // namespace linkage::files
