// The two windows as data: every control's name, kind, parent, rectangle,
// text at start, font and colour, and the legend glyphs of the LD table.
// The desktop window places its widgets from these tables and the page's
// build writes its markup from them, so a control moves in one place for
// both editions. The pedigree diagram's 346 shapes follow from formulas
// instead (pedigree_layout.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"
#include "marked_text.h"
#include "shape_rows.h"

namespace linkage::window {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kWindowText{0, 0, 0};

/// The fill of a glyph that shows `allele`: red for the upper-case allele
/// (D, M; any value but 0), white for the lower-case one (d, m).
constexpr Rgb AlleleColour(std::int32_t allele) { return allele != 0 ? kRed : kWhite; }

/// "#rrggbb" in lower case.
std::string HexColour(Rgb colour);

enum class ControlKind { Panel, GroupBox, PushButton, Label, EditBox, CheckBox, Memo, Shape };

/// Which of the design fonts a control's text uses. Controls on Panel1 and
/// in the instructions window take the window's font; each group box has a
/// larger font that its caption, labels and edit boxes take over; RF and the
/// chi-square have their own, and so does the chi-square's superscript.
enum class FontRole { Window, Group, Result, Superscript };

/// The character height in pixels of a font role.
constexpr int FontPixelSize(FontRole role) { return role == FontRole::Group || role == FontRole::Result ? 16 : 11; }

struct Control {
    std::string_view name;
    ControlKind kind;
    /// The window's name for a control directly on the window.
    std::string_view parent;
    /// A label's width and height are those of its designed text: labels
    /// size themselves to their text from the fixed corner.
    Rect rect;
    /// Caption, or an edit box's text; empty for none.
    std::string_view caption = {};
    FontRole font = FontRole::Window;
    /// The text's colour; a shape's fill.
    Rgb colour = kWindowText;
    /// Among the parent's controls; -1 for a control that takes no focus.
    int tabOrder = -1;
    /// A label's: the control whose caption it is.
    std::string_view labelFor = {};
    /// A shape's outline.
    ShapeKind shape = ShapeKind::Rectangle;
    /// What assistive technology calls a control whose caption does not say
    /// it; empty where the caption does.
    std::string_view accessibleName = {};
};

struct Form {
    std::string_view name;
    std::string_view caption;
    /// Designed place on the screen.
    Point position;
    /// The main window's client area; the instructions window's outer size.
    int width, height;
};

inline constexpr Form kMainWindow{"Form1", N_("Linkage & Linkage Disequilibrium"), {159, 134}, 801, 397};
inline constexpr Form kInstructionsWindow{"Form2", N_("Instructions"), {284, 244}, 432, 297};

/// The main window's controls. Each parent's controls are listed in the
/// order a reader meets them, which is their focus order, each label before
/// the control it names; containers in the focus order of the window
/// (linkagebox, GroupBox1, Panel1).
inline constexpr auto kMainWindowControls = std::to_array<Control>({
    {"linkagebox", ControlKind::GroupBox, "Form1", {0, 288, 393, 105}, N_("Linkage"), FontRole::Group, kWindowText, 0},
    {"Label2",
     ControlKind::Label,
     "linkagebox",
     {16, 29, 174, 20},
     N_("Number of recombinants"),
     FontRole::Group,
     kWindowText,
     -1,
     "rbox"},
    {"rbox", ControlKind::EditBox, "linkagebox", {223, 22, 64, 28}, "", FontRole::Group, kWindowText, 0},
    {"Label3",
     ControlKind::Label,
     "linkagebox",
     {16, 64, 201, 20},
     N_("Number of nonrecombinants"),
     FontRole::Group,
     kWindowText,
     -1,
     "nrbox"},
    {"nrbox", ControlKind::EditBox, "linkagebox", {223, 62, 64, 28}, "", FontRole::Group, kWindowText, 1},
    {"RF", ControlKind::Label, "linkagebox", {296, 48, 39, 20}, "RF = ", FontRole::Result, kRed},

    {"GroupBox1",
     ControlKind::GroupBox,
     "Form1",
     {400, 288, 401, 105},
     N_("Linkage Disequilibrium"),
     FontRole::Group,
     kWindowText,
     1},
    {"Label7", ControlKind::Label, "GroupBox1", {185, 16, 13, 20}, "M", FontRole::Group},
    {"Label6", ControlKind::Label, "GroupBox1", {248, 16, 13, 20}, "m", FontRole::Group},
    {"Label4", ControlKind::Label, "GroupBox1", {144, 44, 12, 20}, "D", FontRole::Group},
    {"Label5", ControlKind::Label, "GroupBox1", {144, 76, 9, 20}, "d", FontRole::Group},
    // The legend glyphs beside the heads, drawn like the diagram's glyphs;
    // Shape33 stands one pixel lower than Shape32.
    {"Shape32", ControlKind::Shape, "GroupBox1", {176, 23, 8, 8}, "", FontRole::Window, kRed, -1, "", ShapeKind::Square},
    {"Shape33", ControlKind::Shape, "GroupBox1", {238, 24, 8, 8}, "", FontRole::Window, kWhite, -1, "", ShapeKind::Square},
    {"Shape34", ControlKind::Shape, "GroupBox1", {134, 83, 8, 8}, "", FontRole::Window, kWhite, -1, "", ShapeKind::Circle},
    {"Shape35", ControlKind::Shape, "GroupBox1", {134, 51, 8, 8}, "", FontRole::Window, kRed, -1, "", ShapeKind::Circle},
    // The 2 x 2 table's cells: row D or d, column M or m.
    {"DaMab",
     ControlKind::EditBox,
     "GroupBox1",
     {160, 40, 57, 28},
     "",
     FontRole::Group,
     kWindowText,
     0,
     "",
     ShapeKind::Rectangle,
     N_("Count of haplotype D M")},
    {"DaMbb",
     ControlKind::EditBox,
     "GroupBox1",
     {224, 40, 57, 28},
     "",
     FontRole::Group,
     kWindowText,
     1,
     "",
     ShapeKind::Rectangle,
     N_("Count of haplotype D m")},
    {"DbMab",
     ControlKind::EditBox,
     "GroupBox1",
     {160, 72, 57, 28},
     "",
     FontRole::Group,
     kWindowText,
     2,
     "",
     ShapeKind::Rectangle,
     N_("Count of haplotype d M")},
    {"DbMbb",
     ControlKind::EditBox,
     "GroupBox1",
     {224, 72, 57, 28},
     "",
     FontRole::Group,
     kWindowText,
     3,
     "",
     ShapeKind::Rectangle,
     N_("Count of haplotype d m")},
    {"rsq", ControlKind::Label, "GroupBox1", {296, 48, 40, 20}, "Chi = ", FontRole::Result, kRed},
    // The superscript of "Chi": 23 pixels right of rsq's edge, 9 higher.
    {"Label9", ControlKind::Label, "GroupBox1", {319, 39, 6, 13}, "2", FontRole::Superscript, kRed},

    // Panel1 also holds the pedigree diagram (pedigree_layout.h), with a
    // raised bevel 1 pixel wide.
    {"Panel1", ControlKind::Panel, "Form1", {0, 0, 801, 289}, "", FontRole::Window, kWindowText, 2},
    {"Button1", ControlKind::PushButton, "Panel1", {8, 8, 75, 25}, N_("Simulate"), FontRole::Window, kWindowText, 0},
    {"Label1",
     ControlKind::Label,
     "Panel1",
     {118, 13, 142, 13},
     N_("Recombination fraction (theta)"),
     FontRole::Window,
     kWindowText,
     -1,
     "thetabox"},
    {"thetabox", ControlKind::EditBox, "Panel1", {264, 8, 41, 21}, "0.2", FontRole::Window, kWindowText, 1},
    {"Button2",
     ControlKind::PushButton,
     "Panel1",
     {406, 8, 97, 25},
     N_("Hide ancestors"),
     FontRole::Window,
     kWindowText,
     2},
    {"clval", ControlKind::CheckBox, "Panel1", {312, 10, 89, 17}, N_("Clear values"), FontRole::Window, kWindowText, 3},
    {"Button3",
     ControlKind::PushButton,
     "Panel1",
     {710, 8, 73, 25},
     N_("Instructions"),
     FontRole::Window,
     kWindowText,
     4},
});

/// The instructions window's controls, in focus order. The memo's lines are
/// InstructionLines().
inline constexpr auto kInstructionsWindowControls = std::to_array<Control>({
    {"Button1", ControlKind::PushButton, "Form2", {344, 240, 75, 25}, N_("Close"), FontRole::Window, kWindowText, 0},
    {"Memo1",
     ControlKind::Memo,
     "Form2",
     {8, 8, 409, 225},
     "",
     FontRole::Window,
     kWindowText,
     1,
     "",
     ShapeKind::Rectangle,
     // Named as its window is: a screen reader adds the word "text".
     N_("Instructions")},
});

/// The controls that show the Simulate command's eight result texts, in the
/// order the command delivers them (linkage::ResultText).
inline constexpr std::array<std::string_view, 8> kResultControls = {"rbox",  "nrbox", "RF",    "DaMab",
                                                                    "DaMbb", "DbMab", "DbMbb", "rsq"};

/// The most characters an edit box holds: what the desktop's line edit
/// holds unless told otherwise, given to the page's boxes too, so that what
/// can be typed or pasted is the same in both. Longer input is cut to it.
inline constexpr int kEditBoxCapacity = 32767;

/// The control of `controls` named `name`. At compile time a missing name
/// does not compile; at run time it throws std::out_of_range.
const Control& Find(std::span<const Control> controls, std::string_view name);

constexpr const Control& MainControl(std::string_view name) {
    for (const Control& control : kMainWindowControls) {
        if (control.name == name) return control;
    }
    throw "no such control in the main window";
}

constexpr const Control& InstructionsControl(std::string_view name) {
    for (const Control& control : kInstructionsWindowControls) {
        if (control.name == name) return control;
    }
    throw "no such control in the instructions window";
}

/// The controls of `form` that take the focus, in the order Tab moves
/// through them: by their container's tab order, then by their own.
std::vector<std::string_view> FocusOrder(std::span<const Control> controls, const Form& form);

}  // namespace linkage::window
