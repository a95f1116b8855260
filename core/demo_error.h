// The failures a press of "Simulate" can raise. They carry the message the
// user sees; ReportedMessage adds the full stop wherever one is shown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Marks a text for the translators' catalogs, as window_description's
// marked_text.h does; the core links no part of the windows.
#ifndef N_
#define N_(text) text
#endif

namespace linkage {

inline constexpr std::string_view kOverflowMessage = N_("Floating point overflow");
inline constexpr std::string_view kInvalidOperationMessage = N_("Invalid floating point operation");
/// The pattern of InvalidNumberMessage, for a window that shows the message
/// in another language: %1 stands for the text.
// TRANSLATORS: %1 is the text the student typed for theta.
inline constexpr std::string_view kInvalidNumberPattern = N_("'%1' is not a valid floating point value");

class DemoError : public std::runtime_error {
public:
    explicit DemoError(std::string message)
        : std::runtime_error(message), message_(std::move(message)), pattern_(message_) {}

    /// A failure whose message is `pattern` with `argument` for its %1;
    /// `message` is that English sentence.
    DemoError(std::string message, std::string_view pattern, std::string argument)
        : std::runtime_error(message),
          message_(std::move(message)),
          pattern_(pattern),
          argument_(std::move(argument)) {}

    /// The whole message; unlike what(), it survives a NUL typed into theta.
    const std::string& message() const noexcept { return message_; }

    /// The English text a translation is looked up by: the message itself,
    /// or the pattern whose %1 argument() fills.
    const std::string& pattern() const noexcept { return pattern_; }
    const std::string& argument() const noexcept { return argument_; }

private:
    std::string message_;
    std::string pattern_;
    std::string argument_;
};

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
