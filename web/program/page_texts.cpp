/*
 * Builds one JSON object holding the page's wording in a given language, appending to a single
 * string from start to end. PageTexts writes the outer object and the opening of its arrays, and
 * leaves repeated work to the helpers: Field adds a member, Open starts an object in an array, and
 * AddControls turns a window's controls into such objects. The order of calls matters, because the
 * helpers place commas by position: Field must follow an earlier member, and the flag given to
 * Open must be set again for each new array.
 */
#include "page_texts.h"

#include "demo_page.h"
#include "page_element_texts.h"
#include "json_text.h"
#include "marked_text.h"
#include "pedigree_layout.h"
#include "instruction_lines.h"
#include "statistics.h"
#include "table_output.h"
#include "text_room.h"
#include "window_controls.h"

namespace linkage::web {

namespace {

// Each language by its own name, so a reader finds hers whatever the page
// shows now; these are never translated.
struct Endonym {
    std::string_view code, name;
};
constexpr Endonym kEndonyms[] = {
    {"en", "English"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"fr", "Français"},
    {"pt_BR", "Português (Brasil)"},
    {"zh_CN", "中文（简体）"},
    {"en-XA", "[Ƥšéûðö-Éñĝļîšĥ] en-XA"},
};

// A code missing from the table is returned as it came, so that language is listed by its code.
// The result may then point into the argument and must be used while that text lives.
std::string_view NameOf(std::string_view code) {
    for (const Endonym& endonym : kEndonyms) {
        if (endonym.code == code) return endonym.name;
    }
    return code;
}

std::string_view KindName(window::ControlKind kind) {
    switch (kind) {
        case window::ControlKind::PushButton: return "pushButton";
        case window::ControlKind::CheckBox: return "checkBox";
        case window::ControlKind::GroupBox: return "groupBox";
        case window::ControlKind::Label: return "label";
        default: return "other";
    }
}

// The replies are built by appending, piece after piece: chains of string
// concatenations inline into far more code in the page's module.
void Field(std::string& out, std::string_view name, std::string_view text) {
    // The leading comma means the object must already hold a member. The name is written
    // unescaped, so it must need no escaping; the text is quoted and escaped.
    out.append(",\"").append(name).append("\":").append(JsonString(text));
}

void Field(std::string& out, std::string_view name, int number) {
    out.append(",\"").append(name).append("\":").append(std::to_string(number));
}

// Leaves the object open for Field calls, and the caller appends the closing brace. The flag
// belongs to the whole array: clearing it here gives each later object its comma.
void Open(std::string& out, bool& first, std::string_view id) {
    out.append(first ? "{\"id\":" : ",{\"id\":").append(JsonString(id));
    first = false;
}

// A control can yield two objects with the same id, one for its caption and one for its accessible
// name, or none at all. The flag comes from the caller so that several lists can fill one array.
void AddControls(std::string& out, bool& first, std::span<const window::Control> controls, std::string_view prefix,
                 const window::Language& language) {
    for (const window::Control& control : controls) {
        const std::string id = std::string(prefix) + std::string(control.name);
        if (const std::optional<int> room = window::TextRoom(controls, control)) {
            Open(out, first, id);
            Field(out, "kind", KindName(control.kind));
            Field(out, "text", language.Translate(control.caption));
            Field(out, "room", *room);
            Field(out, "px", window::FontPixelSize(control.font));
            Field(out, "floor", window::MinimumFontPixelSize(control.font));
            out += '}';
        }
        if (!control.accessibleName.empty()) {
            Open(out, first, id);
            Field(out, "label", language.Translate(control.accessibleName));
            out += '}';
        }
    }
}

}  // namespace

std::string PageTexts(const window::Language& language) {
    std::string out = "{\"code\":" + JsonString(language.code());
    Field(out, "tag", language.Tag());
    out += ",\"languages\":[";
    bool first = true;
    for (const window::Language& offered : window::AvailableLanguages()) {
        out.append(first ? "{\"code\":" : ",{\"code\":").append(JsonString(offered.code()));
        first = false;
        Field(out, "tag", offered.Tag());
        Field(out, "name", NameOf(offered.code()));
        out += '}';
    }
    out += ']';
    Field(out, "title", language.Translate(window::kMainWindow.caption));
    Field(out, "instructionsTitle", language.Translate(window::kInstructionsWindow.caption));
    out += ",\"controls\":[";
    first = true;
    AddControls(out, first, window::kMainWindowControls, "", language);
    // Continues the same array, so the flag is not set again; the prefix goes before each
    // control's name to form its id.
    AddControls(out, first, window::kInstructionsWindowControls, "Form2_", language);
    // The inner object's first member is written by hand, as Field would put a comma straight
    // after the brace.
    out += "],\"coverCaption\":{\"shown\":" + JsonString(language.Translate(window::CoverButtonCaption(true)));
    Field(out, "hidden", language.Translate(window::CoverButtonCaption(false)));
    out += '}';
    Field(out, "diagram", language.Translate(window::kDiagramAccessibleName));
    std::string memo;
    const std::vector<std::string_view> english = window::InstructionLines();
    const std::vector<std::string> lines = language.TranslateLines(english);
    // The separator goes in before each line but the first, so lines a and b are joined by one
    // line break with none at the end.
    for (std::size_t i = 0; i < lines.size(); ++i) (memo += i == 0 ? "" : "\n") += lines[i];
    Field(out, "instructions", memo);
    out += ",\"page\":[";
    first = true;
    // Four significant digits, as the critical value is given and as the
    // page's markup writes it ("3.841"), so an English note reads the same
    // whether built into the page or put there by a change of language; the
    // module's own number writer keeps printf's float code out of it.
    const std::string critical = results::Significant(kChiSquareCritical5, 4);
    for (const PageText& text : kClassroomTexts) {
        Open(out, first, text.id);
        Field(out, "attribute", text.attribute);
        // The value is handed over for each text, though only the two notes contain a %1.
        Field(out, "text", window::FillPlaceholders(language.Translate(text.english), {critical}));
        out += '}';
    }
    out += "],\"elements\":{";
    first = true;
    for (const ElementText& text : ElementTexts()) {
        if (!first) out += ',';
        first = false;
        out += JsonString(text.key) + ':' + JsonString(ElementTextIn(language, text));
    }
    return out + "},\"presentation\":" + PresentationTexts(language) + "}";
}

}  // namespace linkage::web
