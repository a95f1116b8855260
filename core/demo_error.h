// The failures a press of "Simulate" can raise. They carry the message the
// user sees; ReportedMessage adds the full stop wherever one is shown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace linkage {

class DemoError : public std::runtime_error {
public:
    explicit DemoError(std::string message) : std::runtime_error(message), message_(std::move(message)) {}

    /// The whole message; unlike what(), it survives a NUL typed into theta.
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

inline constexpr std::string_view kOverflowMessage = "Floating point overflow";
inline constexpr std::string_view kInvalidOperationMessage = "Invalid floating point operation";

/// "'<text>' is not a valid floating point value", the text unaltered.
inline std::string InvalidNumberMessage(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    return message;
}

/// A failure's message as every report shows it: followed by a full stop
/// ("Floating point overflow."). Cannot fail.
inline std::string ReportedMessage(std::string_view message) {
    std::string text;
    text.reserve(message.size() + 1);
    text += message;
    text += '.';
    return text;
}

}  // namespace linkage
