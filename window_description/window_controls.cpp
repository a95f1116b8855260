/*
 * Looks controls up by name in a table and derives from it the order Tab follows, where each
 * control's place depends on its container's, itself found by name in the same table.
 */
#include "window_controls.h"

#include <algorithm>
#include <stdexcept>

namespace linkage::window {

std::string HexColour(Rgb colour) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex = "#";
    for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
        // High four bits first, then the low four, so a part below 16 keeps its leading zero: 10
        // gives "0a".
        hex += kDigits[part >> 4];
        hex += kDigits[part & 15];
    }
    return hex;
}

const Control& Find(std::span<const Control> controls, std::string_view name) {
    for (const Control& control : controls) {
        if (control.name == name) return control;
    }
    throw std::out_of_range("no control named " + std::string(name));
}

std::vector<std::string_view> FocusOrder(std::span<const Control> controls, const Form& form) {
    struct Entry {
        int containerOrder, ownOrder;
        std::string_view name;
    };
    std::vector<Entry> entries;
    for (const Control& control : controls) {
        if (control.tabOrder < 0) continue;
        const bool container = control.kind == ControlKind::Panel || control.kind == ControlKind::GroupBox;
        if (container) continue;
        // Controls directly on the window get -1 and so come before those in any container. A
        // parent absent from `controls` makes Find throw. In the main window nrbox becomes (0, 1)
        // and DaMab (1, 0), so nrbox comes first.
        const int containerOrder = control.parent == form.name ? -1 : Find(controls, control.parent).tabOrder;
        entries.push_back({containerOrder, control.tabOrder, control.name});
    }
    // Stable, so controls with equal orders keep their table order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.containerOrder != b.containerOrder ? a.containerOrder < b.containerOrder : a.ownOrder < b.ownOrder;
    });
    std::vector<std::string_view> order;
    for (const Entry& entry : entries) order.push_back(entry.name);
    return order;
}

}  // namespace linkage::window
