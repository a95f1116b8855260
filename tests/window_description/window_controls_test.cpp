/*
 * Tests that compare the tables describing the two windows with a separate record of their design.
 * The first test walks both control tables, looks each control up in the record by window and
 * name, and counts the matches so that neither side can hold a control the other lacks. The others
 * check what the tables and their helpers give for chosen controls: captions, fonts, colours,
 * legend shapes, focus order and the list of result controls.
 */
#include "window_controls.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "designed_layout.h"
#include "pedigree_layout.h"

namespace {

namespace w = linkage::window;
namespace designed = linkage::reference;

// Brings the record's rectangle into the window's own type, so that the two compare with ==.
w::Rect FromDesigned(const designed::DesignedRect& r) { return {r.left, r.top, r.width, r.height}; }

TEST(WindowControls, EveryControlOfBothWindowsHasItsDesignedPlaceAndParent) {
    // Counts the controls matched in both windows. With names unique in each, the total at the end
    // shows that no designed control was left out.
    std::size_t described = 0;
    using Controls = std::span<const w::Control>;
    for (const auto& [form, controls] : {std::pair{w::kMainWindow, Controls(w::kMainWindowControls)},
                                         {w::kInstructionsWindow, Controls(w::kInstructionsWindowControls)}}) {
        // Started afresh for each window, because a name may appear in both: Button1 is "Simulate"
        // in one and "Close" in the other.
        std::set<std::string_view> names;
        for (const w::Control& c : controls) {
            SCOPED_TRACE(std::string(form.name) + "." + std::string(c.name));
            EXPECT_TRUE(names.insert(c.name).second) << "named twice";
            const designed::DesignedControl* match = nullptr;
            for (const designed::DesignedControl& d : designed::kDesignedControls) {
                // The window must match as well as the name, or the two Button1 entries would be
                // confused.
                if (d.window == form.name && d.name == c.name) match = &d;
            }
            ASSERT_NE(match, nullptr) << "not designed";
            EXPECT_EQ(c.rect, FromDesigned(match->rect));
            EXPECT_EQ(c.parent, match->parent);
            EXPECT_EQ(c.kind == w::ControlKind::Label, match->label);
            // A parent is the window or a container listed before it.
            if (c.parent != form.name) {
                // Find throws for an unknown name, so a misspelt parent also fails the test.
                const w::Control& parent = w::Find(controls, c.parent);
                EXPECT_TRUE(parent.kind == w::ControlKind::Panel || parent.kind == w::ControlKind::GroupBox);
                // The set holds the names met so far, so a parent listed after its child is not
                // found in it.
                EXPECT_TRUE(names.count(c.parent));
            }
            if (!c.labelFor.empty()) {
                EXPECT_EQ(w::Find(controls, c.labelFor).kind, w::ControlKind::EditBox);
            }
            ++described;
        }
    }
    // Every designed control but the cover, which lies on the diagram.
    EXPECT_EQ(described, designed::kDesignedControls.size() - 1);
    // The cover is in the design record but in neither control table, so its place is compared
    // separately.
    EXPECT_EQ(w::kCoverRect, FromDesigned(designed::Designed("Form1", "hideped")));

    // A window keeps its position and size apart, so the checks below join them into one rectangle
    // before comparing.
    const designed::DesignedRect form1 = designed::kForm1Placed, form2 = designed::kForm2Placed;
    EXPECT_EQ(
        (w::Rect{w::kMainWindow.position.x, w::kMainWindow.position.y, w::kMainWindow.width, w::kMainWindow.height}),
        FromDesigned(form1));
    EXPECT_EQ((w::Rect{w::kInstructionsWindow.position.x, w::kInstructionsWindow.position.y,
                       w::kInstructionsWindow.width, w::kInstructionsWindow.height}),
              FromDesigned(form2));
}

TEST(WindowControls, TextsFontsAndColoursAreTheDesignedOnes) {
    struct Case {
        std::string_view name, caption;
        int pixelSize;
        w::Rgb colour;
    };
    // Captions are compared exactly, so the trailing space in "RF = " and "Chi = " matters.
    static constexpr Case kCases[] = {
        {"Button1", "Simulate", 11, w::kWindowText},
        {"Label1", "Recombination fraction (theta)", 11, w::kWindowText},
        {"thetabox", "0.2", 11, w::kWindowText},
        {"clval", "Clear values", 11, w::kWindowText},
        {"Button2", "Hide ancestors", 11, w::kWindowText},
        {"Button3", "Instructions", 11, w::kWindowText},
        {"linkagebox", "Linkage", 16, w::kWindowText},
        {"rbox", "", 16, w::kWindowText},
        {"RF", "RF = ", 16, w::kRed},
        {"GroupBox1", "Linkage Disequilibrium", 16, w::kWindowText},
        {"Label7", "M", 16, w::kWindowText},
        {"rsq", "Chi = ", 16, w::kRed},
        {"Label9", "2", 11, w::kRed},
        {"DbMbb", "", 16, w::kWindowText},
    };
    for (const Case& c : kCases) {
        const w::Control& control = w::MainControl(c.name);
        EXPECT_EQ(control.caption, c.caption) << c.name;
        EXPECT_EQ(w::FontPixelSize(control.font), c.pixelSize) << c.name;
        EXPECT_EQ(control.colour, c.colour) << c.name;
    }
    // This lookup reads the instructions window's table; the same name in the main window has the
    // caption "Simulate".
    EXPECT_EQ(w::InstructionsControl("Button1").caption, "Close");
    EXPECT_EQ(w::kMainWindow.caption, "Linkage & Linkage Disequilibrium");
    EXPECT_EQ(w::kInstructionsWindow.caption, "Instructions");
}

TEST(WindowControls, LegendGlyphsAndAlleleColours) {
    // Red square before "M", white before "m", red circle before "D", white before "d".
    struct Case {
        std::string_view name;
        w::ShapeKind shape;
        const char* fill;
    };
    static constexpr Case kLegend[] = {{"Shape32", w::ShapeKind::Square, "#ff0000"},
                                       {"Shape33", w::ShapeKind::Square, "#ffffff"},
                                       {"Shape35", w::ShapeKind::Circle, "#ff0000"},
                                       {"Shape34", w::ShapeKind::Circle, "#ffffff"}};
    for (const Case& c : kLegend) {
        const w::Control& glyph = w::MainControl(c.name);
        EXPECT_EQ(glyph.kind, w::ControlKind::Shape);
        EXPECT_EQ(glyph.shape, c.shape) << c.name;
        // The colour is compared as text, which makes a failure readable as a colour code.
        EXPECT_EQ(w::HexColour(glyph.colour), c.fill) << c.name;
    }
    EXPECT_EQ(w::HexColour(w::AlleleColour(1)), "#ff0000");
    EXPECT_EQ(w::HexColour(w::AlleleColour(-7)), "#ff0000");  // any value but 0
    EXPECT_EQ(w::HexColour(w::AlleleColour(0)), "#ffffff");
    // Each channel takes two lower-case digits, so 0x0a and 0x01 keep their leading zeros.
    EXPECT_EQ(w::HexColour({0x0a, 0xb0, 0x01}), "#0ab001");
}

// The lists are compared whole, so a control that starts or stops taking the focus fails the test,
// as does a change of order. Shapes such as Shape32 have no place in it.
TEST(WindowControls, FocusRunsThroughTheGroupsThenTheCommandRow) {
    const std::vector<std::string_view> expected = {"rbox",    "nrbox",    "DaMab",   "DaMbb", "DbMab",  "DbMbb",
                                                    "Button1", "thetabox", "Button2", "clval", "Button3"};
    EXPECT_EQ(w::FocusOrder(w::kMainWindowControls, w::kMainWindow), expected);
    EXPECT_EQ(w::FocusOrder(w::kInstructionsWindowControls, w::kInstructionsWindow),
              (std::vector<std::string_view>{"Button1", "Memo1"}));
}

TEST(WindowControls, ResultControlsAreTheBoxesAndLabelsOfTheResults) {
    const std::vector<std::string_view> expected = {"rbox", "nrbox", "RF", "DaMab", "DaMbb", "DbMab", "DbMbb", "rsq"};
    // Copied into a vector so that it compares with the expected list, order included.
    EXPECT_EQ(std::vector<std::string_view>(w::kResultControls.begin(), w::kResultControls.end()), expected);
    // An unknown name throws; there is no empty control or null to check for.
    EXPECT_THROW(w::Find(w::kMainWindowControls, "Button4"), std::out_of_range);
}

}  // namespace
