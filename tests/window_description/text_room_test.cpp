#include "text_room.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using linkage::window::CaptionFit;

// A caption is set at the largest size at which it fits, one pixel smaller
// at a time down to the floor, and only at the floor shortened to the
// longest start that fits before "…".
TEST(FitCaption, SmallerThenShortened) {
    // The widths of "abcdefgh"'s starts with "…" at the floor, 0 to 7 characters.
    const std::vector<double> starts = {8, 14, 20, 26, 32, 38, 44, 52};
    const struct {
        const char* what;
        int room;
        std::vector<double> bySize;  // at 11, 10 and 9 pixels
        CaptionFit fit;
    } cases[] = {
        {"fits at the design's size", 50, {40, 37, 33}, {11, std::nullopt}},
        {"fits to the pixel", 50, {50, 46, 41}, {11, std::nullopt}},
        {"one pixel smaller", 50, {55, 49, 45}, {10, std::nullopt}},
        {"only at the floor", 50, {60, 55, 50}, {9, std::nullopt}},
        {"shortened at the floor", 50, {80, 72, 65}, {9, 6}},
        {"a start that fits to the pixel", 44, {80, 72, 65}, {9, 6}},
        {"only the first character", 15, {80, 72, 65}, {9, 1}},
        {"not even one character", 10, {80, 72, 65}, {9, 0}},
        {"no room at all", 0, {80, 72, 65}, {9, 0}},
        {"measured at no size", 10, {}, {11, std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linkage::window::FitCaption(c.room, 11, c.bySize, starts), c.fit) << c.what;
    }
    // A caption of one character that does not fit shows "…" alone.
    EXPECT_EQ(linkage::window::FitCaption(5, 16, std::vector<double>{9, 8, 8, 7, 7}, std::vector<double>{6}),
              (CaptionFit{12, 0}));
}

}  // namespace
