#include "shape_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using linkage::window::CircleRow;
using linkage::window::ShapeRow;

/// The circle as text: '#' pen, 'o' fill, '.' outside.
std::vector<std::string> Picture(int size) {
    std::vector<std::string> rows;
    for (int row = 0; row < size; ++row) {
        const ShapeRow r = CircleRow(size, row);
        std::string line(static_cast<std::size_t>(size), '.');
        for (int x = r.first; x <= r.last; ++x) {
            line[static_cast<std::size_t>(x)] = x >= r.fillFirst && x <= r.fillLast ? 'o' : '#';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(ShapeRows, GlyphCircleIsTheDesignedEightPixelOutline) {
    const std::vector<std::string> expected = {
        "..####..", ".#oooo#.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".#oooo#.", "..####..",
    };
    EXPECT_EQ(Picture(8), expected);
}

TEST(ShapeRows, RingIsAClosedOnePixelOutlineSymmetricBothWays) {
    for (const int size : {8, 25}) {
        const std::vector<std::string> picture = Picture(size);
        for (int y = 0; y < size; ++y) {
            const std::string& row = picture[static_cast<std::size_t>(y)];
            SCOPED_TRACE(testing::Message() << "size " << size << " row " << y << ": " << row);
            EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));
            EXPECT_EQ(row, picture[static_cast<std::size_t>(size - 1 - y)]);
            for (int x = 0; x < size; ++x) {
                if (row[static_cast<std::size_t>(x)] != 'o') continue;
                // A fill pixel never touches the outside: the pen is closed.
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    EXPECT_NE(picture[static_cast<std::size_t>(y + dy)][static_cast<std::size_t>(x + dx)], '.');
                }
            }
        }
        // The circle touches all four edges of its square.
        const ShapeRow middle = CircleRow(size, size / 2);
        EXPECT_EQ(middle.first, 0);
        EXPECT_EQ(middle.last, size - 1);
        EXPECT_LE(CircleRow(size, 0).first, CircleRow(size, 0).last);
    }
}

}  // namespace
