#include "text_room.h"

namespace linkage::window {

namespace {

// The design's own spacing: a button's caption keeps 4 pixels at each side,
// a check box's caption starts 17 pixels right of the control's edge, a group
// box's title starts 8 pixels in and keeps as much at the right, and a label
// ends 4 pixels before the box it names.
constexpr int kButtonMargin = 4;
constexpr int kCheckIndent = 17;
constexpr int kGroupTitleMargin = 8;
constexpr int kLabelGap = 4;

}  // namespace

std::optional<int> TextRoom(std::span<const Control> controls, const Control& control) {
    if (control.caption.empty()) return std::nullopt;
    switch (control.kind) {
        case ControlKind::PushButton: return control.rect.width - 2 * kButtonMargin;
        case ControlKind::CheckBox: return control.rect.width - kCheckIndent;
        case ControlKind::GroupBox: return control.rect.width - 2 * kGroupTitleMargin;
        case ControlKind::Label:
            if (control.labelFor.empty()) return std::nullopt;
            return Find(controls, control.labelFor).rect.left - kLabelGap - control.rect.left;
        default: return std::nullopt;
    }
}

CaptionFit FitCaption(int room, int designPixels, std::span<const double> bySize,
                       std::span<const double> shortened) {
    if (bySize.empty()) return {designPixels, std::nullopt};
    // One pixel smaller at a time: a caption keeps as much of its design's
    // size as its room allows.
    std::size_t size = 0;
    while (bySize[size] > room && size + 1 < bySize.size()) ++size;
    const int pixels = designPixels - static_cast<int>(size);
    if (bySize[size] <= room) return {pixels, std::nullopt};
    std::size_t low = 0, high = shortened.size();
    if (high > 0) --high;  // a start shorter than the whole caption
    while (low < high) {
        const std::size_t length = (low + high + 1) / 2;
        if (shortened[length] <= room) {
            low = length;
        } else {
            high = length - 1;
        }
    }
    return {pixels, low};
}

}  // namespace linkage::window
