// The windows' designed layout written out once for the tests, on its own
// and not from the window description: the rectangle of every control of
// both windows and the diagram's formulas, so that the description, the
// desktop window and the page are each checked against the same numbers.
// Toolkit-free, for GoogleTest and Qt Test alike.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace linkage::reference {

struct DesignedRect {
    int left, top, width, height;
    friend bool operator==(const DesignedRect&, const DesignedRect&) = default;
};

struct DesignedControl {
    std::string_view window;  // "Form1" or "Form2"
    std::string_view name;
    std::string_view parent;  // the window's name for a control on the window
    DesignedRect rect;        // a label's size is its designed text's
    bool label;               // labels size themselves; only the corner is fixed
};

inline constexpr std::array<DesignedControl, 31> kDesignedControls = {{
    {"Form1", "Panel1", "Form1", {0, 0, 801, 289}, false},
    {"Form1", "Button1", "Panel1", {8, 8, 75, 25}, false},
    {"Form1", "Label1", "Panel1", {118, 13, 142, 13}, true},
    {"Form1", "thetabox", "Panel1", {264, 8, 41, 21}, false},
    {"Form1", "clval", "Panel1", {312, 10, 89, 17}, false},
    {"Form1", "Button2", "Panel1", {406, 8, 97, 25}, false},
    {"Form1", "Button3", "Panel1", {710, 8, 73, 25}, false},
    {"Form1", "linkagebox", "Form1", {0, 288, 393, 105}, false},
    {"Form1", "Label2", "linkagebox", {16, 29, 174, 20}, true},
    {"Form1", "rbox", "linkagebox", {223, 22, 64, 28}, false},
    {"Form1", "Label3", "linkagebox", {16, 64, 201, 20}, true},
    {"Form1", "nrbox", "linkagebox", {223, 62, 64, 28}, false},
    {"Form1", "RF", "linkagebox", {296, 48, 39, 20}, true},
    {"Form1", "GroupBox1", "Form1", {400, 288, 401, 105}, false},
    {"Form1", "Label7", "GroupBox1", {185, 16, 13, 20}, true},
    {"Form1", "Label6", "GroupBox1", {248, 16, 13, 20}, true},
    {"Form1", "Label4", "GroupBox1", {144, 44, 12, 20}, true},
    {"Form1", "Label5", "GroupBox1", {144, 76, 9, 20}, true},
    {"Form1", "Shape32", "GroupBox1", {176, 23, 8, 8}, false},
    {"Form1", "Shape33", "GroupBox1", {238, 24, 8, 8}, false},
    {"Form1", "Shape35", "GroupBox1", {134, 51, 8, 8}, false},
    {"Form1", "Shape34", "GroupBox1", {134, 83, 8, 8}, false},
    {"Form1", "DaMab", "GroupBox1", {160, 40, 57, 28}, false},
    {"Form1", "DaMbb", "GroupBox1", {224, 40, 57, 28}, false},
    {"Form1", "DbMab", "GroupBox1", {160, 72, 57, 28}, false},
    {"Form1", "DbMbb", "GroupBox1", {224, 72, 57, 28}, false},
    {"Form1", "rsq", "GroupBox1", {296, 48, 40, 20}, true},
    {"Form1", "Label9", "GroupBox1", {319, 39, 6, 13}, true},
    {"Form2", "Button1", "Form2", {344, 240, 75, 25}, false},
    {"Form2", "Memo1", "Form2", {8, 8, 409, 225}, false},
    // The cover lies on Panel1 over the diagram.
    {"Form1", "hideped", "Panel1", {16, 48, 769, 161}, false},
}};

/// The designed rectangle of control `name` of `window`; a control not in
/// the table does not compile where the call is constant, and is an empty
/// rectangle otherwise.
constexpr DesignedRect Designed(std::string_view window, std::string_view name) {
    for (const DesignedControl& c : kDesignedControls) {
        if (c.window == window && c.name == name) return c.rect;
    }
    return {0, 0, 0, 0};
}

/// Where the windows stand on the screen: Form1 with its client area's
/// size, Form2 with its outer size.
inline constexpr DesignedRect kForm1Placed{159, 134, 801, 397};
inline constexpr DesignedRect kForm2Placed{284, 244, 432, 297};

/// Generation box of (g, i), g in 0..4.
constexpr DesignedRect DesignedBox(int g, int i) {
    const int cell = 768 / (1 << g);
    return {16 + cell * (i - 1), 48 + 32 * g, cell + 1, g == 4 ? 97 : 65};
}

/// "Shape<n>" of the box of (g, i).
inline std::string DesignedBoxName(int g, int i) {
    constexpr int first[] = {15, 13, 9, 1, 16};
    return std::string("Shape").append(std::to_string(first[g] + i - 1));
}

struct DesignedPoint {
    int x, y;
};

/// Top-left corner of the glyph block of (g, i), g in 0..5.
constexpr DesignedPoint DesignedBlock(int g, int i) {
    switch (g) {
        case 0: return {392, 56};
        case 1: return {192 + 384 * (i - 1), 88};
        case 2: return {104 + 192 * (i - 1), 120};
        case 3: return {56 + 96 * (i - 1), 152};
        case 4: return {32 + 48 * (i - 1), 184};
        default: {
            const int p = (i - 1) / 2, s = (i - 1) % 2;
            return {16 + 48 * p + 32 * s, p % 2 == 0 ? 216 : 248};
        }
    }
}

inline constexpr std::array<const char*, 4> kGlyphCodes = {"d1", "m1", "d2", "m2"};

/// Glyph `code` (0 d1, 1 m1, 2 d2, 3 m2) of (g, i): chromosome 2 in the
/// right column, the marker in the bottom row.
constexpr DesignedRect DesignedGlyph(int g, int i, int code) {
    const DesignedPoint block = DesignedBlock(g, i);
    return {block.x + (code >= 2 ? 8 : 0), block.y + (code % 2 ? 8 : 0), 8, 8};
}

inline std::string DesignedGlyphName(int g, int i, int code) {
    std::string name = "g0_";
    if (g > 0) name = std::string("g").append(std::to_string(g)).append("_").append(std::to_string(i)).append("_");
    return name.append(kGlyphCodes[static_cast<std::size_t>(code)]);
}

struct PlacedRing {
    int g, i, left, top;
};

/// The nine rings placed off the "five pixels up and left" rule.
inline constexpr std::array<PlacedRing, 9> kHandPlacedRings = {{
    {1, 2, 571, 84},
    {2, 1, 99, 116},
    {4, 16, 748, 179},
    {5, 1, 12, 211},
    {5, 3, 60, 243},
    {5, 15, 347, 244},
    {5, 23, 540, 243},
    {5, 24, 571, 244},
    {5, 26, 619, 212},
}};

constexpr DesignedRect DesignedRing(int g, int i) {
    for (const PlacedRing& p : kHandPlacedRings) {
        if (p.g == g && p.i == i) return {p.left, p.top, 25, 25};
    }
    const DesignedPoint block = DesignedBlock(g, i);
    return {block.x - 5, block.y - 5, 25, 25};
}

inline std::string DesignedRingName(int g, int i) {
    return std::string("r").append(std::to_string(g)).append("_").append(std::to_string(i));
}

}  // namespace linkage::reference
