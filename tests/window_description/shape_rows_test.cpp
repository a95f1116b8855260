/*
 * Tests of the shape rasteriser by drawing its results as text. Picture asks CircleRow for one row
 * of a circle at a time, while Drawn paints the pen and fill runs of an Outline onto a grid, so
 * both end as rows of characters that compare with ==. The circle tests check the shape itself:
 * its exact pixels at size 8, then symmetry, a closed pen and full width at two sizes. The last
 * test checks Outline for each kind of shape and ties it back to CircleRow by comparing the two
 * pictures of one ring.
 */
#include "shape_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using linkage::window::CircleRow;
using linkage::window::Outline;
using linkage::window::OutlineRuns;
using linkage::window::PixelRun;
using linkage::window::Rect;
using linkage::window::ShapeKind;
using linkage::window::ShapeRow;

/// The runs drawn into a w x h picture at (left, top): '#' pen, 'o' fill,
/// '.' neither; '!' where two runs overlap or a run leaves the picture.
std::vector<std::string> Drawn(const OutlineRuns& runs, int left, int top, int w, int h) {
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    const auto paint = [&](const std::vector<PixelRun>& list, char mark) {
        for (const PixelRun& r : list) {
            for (int y = r.y; y < r.y + r.height; ++y) {
                for (int x = r.x; x < r.x + r.width; ++x) {
                    // Runs carry window coordinates. For the circle glyph at left 134, the first
                    // pen pixel of the top row, x = 136, lands in column 2.
                    const int col = x - left, row = y - top;
                    if (col < 0 || col >= w || row < 0 || row >= h) {
                        // A stray pixel has no cell of its own, so the corner is marked instead.
                        // No expected picture holds '!', so the comparison fails.
                        rows[0][0] = '!';
                        continue;
                    }
                    char& pixel = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
                    // Only an untouched '.' takes the mark. A second run over the same pixel, of
                    // either list, turns it into '!', and a '!' stays one.
                    pixel = pixel == '.' ? mark : '!';
                }
            }
        }
    };
    paint(runs.pen, '#');
    paint(runs.fill, 'o');
    return rows;
}

/// The circle as text: '#' pen, 'o' fill, '.' outside.
std::vector<std::string> Picture(int size) {
    std::vector<std::string> rows;
    for (int row = 0; row < size; ++row) {
        // Both ranges include their ends: row 1 of the size 8 circle, ".#oooo#.", has first 1,
        // last 6, fillFirst 2 and fillLast 5.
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
    // One even and one odd size, since an odd circle has a middle row, 12 of 25, that the mirror
    // check compares with itself.
    for (const int size : {8, 25}) {
        const std::vector<std::string> picture = Picture(size);
        for (int y = 0; y < size; ++y) {
            const std::string& row = picture[static_cast<std::size_t>(y)];
            SCOPED_TRACE(testing::Message() << "size " << size << " row " << y << ": " << row);
            EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));
            EXPECT_EQ(row, picture[static_cast<std::size_t>(size - 1 - y)]);
            for (int x = 0; x < size; ++x) {
                // Only the four side neighbours count. The pen may step diagonally, as from column
                // 2 in row 0 to column 1 in row 1 at size 8.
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
        // Row 0 holds at least one pixel, so the circle reaches the top, and the mirror check
        // above carries that to the bottom.
        EXPECT_LE(CircleRow(size, 0).first, CircleRow(size, 0).last);
    }
}

TEST(OutlineRuns, ShapesAreTheirPenAndFillRunsWithoutOverlap) {
    struct Case {
        const char* what;
        ShapeKind kind;
        Rect rect;
        std::vector<std::string> picture;  // of the rectangle
    };
    // A square in a 6 x 3 rectangle has side 3 and starts at column 1, the odd spare column going
    // to the right.
    const Case cases[] = {
        {"square glyph",
         ShapeKind::Square,
         {392, 64, 8, 8},
         {"########", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", "########"}},
        {"circle glyph",
         ShapeKind::Circle,
         {134, 51, 8, 8},
         {"..####..", ".#oooo#.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".#oooo#.", "..####.."}},
        {"wide rectangle", ShapeKind::Rectangle, {16, 48, 5, 3}, {"#####", "#ooo#", "#####"}},
        {"a square takes the middle of a wide rectangle",
         ShapeKind::Square,
         {0, 0, 6, 3},
         {".###..", ".#o#..", ".###.."}},
        {"two rows are pen alone", ShapeKind::Rectangle, {0, 0, 4, 2}, {"####", "####"}},
        {"one column", ShapeKind::Rectangle, {5, 5, 1, 3}, {"#", "#", "#"}},
        {"empty", ShapeKind::Circle, {5, 5, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The grid is sized from the expected picture, so a run beyond it shows up as '!'.
        const int h = static_cast<int>(c.picture.size());
        const int w = h > 0 ? static_cast<int>(c.picture.front().size()) : 0;
        EXPECT_EQ(Drawn(Outline(c.kind, c.rect), c.rect.left, c.rect.top, w, h), c.picture);
    }
    // The ring's pen is CircleRow's, row for row.
    const std::vector<std::string> ring = Drawn(Outline(ShapeKind::Circle, {187, 83, 25, 25}), 187, 83, 25, 25);
    // Drawn subtracts the ring's position, so a ring at (187, 83) compares directly with Picture,
    // which starts at 0.
    EXPECT_EQ(ring, Picture(25));
}

}  // namespace
