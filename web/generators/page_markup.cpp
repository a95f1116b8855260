/*
 * Builds two JSON texts by appending to strings: the description of both windows, and the page's
 * fixed markup that embeds it. Constant tables of forms and controls pass through FormJson and
 * ControlJson, where enum values become words. PageMarkup then adds the SVG, style sheet,
 * instruction lines and session texts. JsonString supplies the quotes around a text, so the
 * literals here hold none for values, while numbers and nested objects are appended bare. No state
 * is kept between calls.
 */
#include "page_markup.h"

#include "diagram_svg.h"
#include "instruction_lines.h"
#include "json_text.h"
#include "page_look.h"
#include "pedigree_layout.h"
#include "session_texts.h"
#include "window_controls.h"
#include "window_look.h"

namespace linkage::web {

namespace {

using window::Control;
using window::ControlKind;
using window::FontRole;
using window::ShapeKind;

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a word; only a value with no case reaches the empty string.
const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Panel: return "panel";
        case ControlKind::GroupBox: return "groupBox";
        case ControlKind::PushButton: return "pushButton";
        case ControlKind::Label: return "label";
        case ControlKind::EditBox: return "editBox";
        case ControlKind::CheckBox: return "checkBox";
        case ControlKind::Memo: return "memo";
        case ControlKind::Shape: return "shape";
    }
    return "";
}

const char* FontName(FontRole font) {
    switch (font) {
        case FontRole::Window: return "window";
        case FontRole::Group: return "group";
        case FontRole::Result: return "result";
        case FontRole::Superscript: return "superscript";
    }
    return "";
}

// ControlJson calls this for controls of every kind, so a reader must look at "kind" before giving
// "shape" a meaning.
const char* ShapeName(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::Rectangle: return "rectangle";
        case ShapeKind::Square: return "square";
        case ShapeKind::Circle: return "circle";
    }
    return "";
}

std::string Number(int value) { return std::to_string(value); }

// Every key is written for every control, even when its value is empty, so a reader need not test
// for missing keys.
std::string ControlJson(const Control& c) {
    std::string out = "{\"name\":" + JsonString(c.name);
    out += ",\"kind\":" + JsonString(KindName(c.kind));
    out += ",\"parent\":" + JsonString(c.parent);
    out += ",\"left\":" + Number(c.rect.left) + ",\"top\":" + Number(c.rect.top);
    out += ",\"width\":" + Number(c.rect.width) + ",\"height\":" + Number(c.rect.height);
    out += ",\"caption\":" + JsonString(c.caption);
    out += ",\"font\":" + JsonString(FontName(c.font)) + ",\"fontSize\":" + Number(window::FontPixelSize(c.font));
    out += ",\"colour\":" + JsonString(window::HexColour(c.colour));
    out += ",\"tabOrder\":" + Number(c.tabOrder);
    out += ",\"labelFor\":" + JsonString(c.labelFor);
    out += ",\"shape\":" + JsonString(ShapeName(c.shape));
    out += ",\"accessibleName\":" + JsonString(c.accessibleName);
    return out + "}";
}

// A template, so that control tables of different types can share it; it needs only a range of
// Control.
template <class Controls>
std::string FormJson(const window::Form& form, const Controls& controls) {
    std::string out = "{\"name\":" + JsonString(form.name) + ",\"caption\":" + JsonString(form.caption);
    out += ",\"left\":" + Number(form.position.x) + ",\"top\":" + Number(form.position.y);
    out += ",\"width\":" + Number(form.width) + ",\"height\":" + Number(form.height);
    out += ",\"controls\":[";
    // The comma goes before each control but the first: two controls give [a,b], and an empty
    // table gives [].
    bool first = true;
    for (const Control& control : controls) {
        if (!first) out += ',';
        first = false;
        out += ControlJson(control);
    }
    return out + "]}";
}

}  // namespace

std::string WindowDescriptionJson() {
    // The bracket closes "forms" alone; the outer object stays open for the keys below.
    std::string out = "{\"forms\":[" + FormJson(window::kMainWindow, window::kMainWindowControls) + "," +
                      FormJson(window::kInstructionsWindow, window::kInstructionsWindowControls) + "]";
    out += ",\"diagramAccessibleName\":" + JsonString(window::kDiagramAccessibleName);
    out += ",\"editBoxCapacity\":" + Number(window::kEditBoxCapacity);
    return out + "}";
}

std::string PageMarkup() {
    // Appended as an object, not through JsonString, so one parse of the whole text yields it too.
    std::string out = "{\"description\":" + WindowDescriptionJson();
    out += ",\"diagram\":" + JsonString(DiagramSvg());
    out += ",\"bevel\":" + JsonString(PanelBevelSvg());
    out += ",\"legend\":" + JsonString(LegendSvg());
    out += ",\"instructions\":" + JsonStrings(window::InstructionLines());
    out += ",\"sessionTexts\":{\"heading\":" + JsonString(window::kSessionHeading);
    out += ",\"note\":" + JsonString(window::kSessionNote);
    out += ",\"copyLink\":" + JsonString(window::kCopyLinkCaption);
    out += ",\"exerciseHeading\":" + JsonString(window::kExerciseHeading);
    out += ",\"exerciseNote\":" + JsonString(window::kExerciseNote);
    out += ",\"exerciseTheta\":" + JsonString(window::kExerciseThetaLabel);
    out += ",\"makeExercise\":" + JsonString(window::kMakeExerciseCaption);
    out += ",\"exerciseLink\":" + JsonString(window::kExerciseLinkLabel);
    out += ",\"estimate\":" + JsonString(window::kEstimateLabel);
    // The brace closes "sessionTexts"; a text added to that group must come before it.
    out += ",\"check\":" + JsonString(window::kCheckCaption) + "}";
    // The style sheet carries these two sizes as well, from the same constants, so the numbers and
    // the CSS agree.
    out += ",\"look\":{\"css\":" + JsonString(PageLookCss()) + ",\"titleBarHeight\":" +
           Number(window::kTitleBarHeight) + ",\"frameWidth\":" + Number(window::kFrameWidth) + "}";
    return out + "}";
}

}  // namespace linkage::web
