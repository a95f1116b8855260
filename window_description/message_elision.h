// How the error box cuts a message too long for it: its middle gives way to
// "...", its start and end each keep half the line. Both editions decide the
// cut here and only measure texts in their own font, so a long message reads
// the same in the desktop's box and the page's.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace linkage::window {

/// What stands in place of the middle of a message that is cut.
inline constexpr std::u16string_view kElision = u"...";

/// A message as the box shows it: whole, or its first `head` and last `tail`
/// UTF-16 units with kElision between them.
struct MessageCut {
    bool whole = true;
    std::size_t head = 0;
    std::size_t tail = 0;
    friend constexpr bool operator==(const MessageCut&, const MessageCut&) = default;
};

/// How many UTF-16 units of a text are worth measuring for `width` pixels:
/// four times as many as characters of `averageWidth` fill it, so no text
/// that fits is ever cut.
inline std::size_t MeasurableLength(double averageWidth, double width) {
    return static_cast<std::size_t>(std::max(1.0, std::floor(width / std::max(1.0, averageWidth)))) * 4;
}

/// The cut of `text` for a line `width` pixels wide, `measure(part)` giving a
/// part's width in the box's font and `averageWidth` its average character's:
/// whole when the text takes at most `width`; otherwise the longest start
/// and end no wider than half of what "..." leaves, never splitting a
/// surrogate pair. Measures only texts short enough to be shown, so a
/// megabyte costs no more than a line. Fails only as `measure` does.
template <class Measure>
MessageCut CutMiddle(std::u16string_view text, Measure&& measure, double averageWidth, double width) {
    const std::size_t most = MeasurableLength(averageWidth, width);
    if (text.size() <= most && measure(text) <= width) return {};
    const auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    // A start (or end) of `length` units, one shorter where it would split a pair.
    const auto end = [&](std::size_t length, bool fromStart) {
        if (length > 0 && length < text.size()) {
            if (fromStart ? isHigh(text[length - 1]) : isLow(text[text.size() - length])) --length;
        }
        return length;
    };
    const auto part = [&](std::size_t length, bool fromStart) {
        return fromStart ? text.substr(0, length) : text.substr(text.size() - length);
    };
    const auto fitting = [&](double half, bool fromStart) {
        std::size_t low = 0, high = std::min(text.size(), most);  // the longest that fits lies in [low, high]
        while (low < high) {
            const std::size_t length = (low + high + 1) / 2;
            if (measure(part(end(length, fromStart), fromStart)) <= half)
                low = length;
            else
                high = length - 1;
        }
        return end(low, fromStart);
    };
    const double half = (width - measure(kElision)) / 2;
    return {false, fitting(half, true), fitting(half, false)};
}

}  // namespace linkage::window
