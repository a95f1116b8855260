// The texts of the page's own markup outside the two windows: the classroom
// section, the instructions window's close box and the error box's button.
// page.html leaves their elements empty: the page's build puts them there in
// English (web/assemble.mjs) and the page's script in another language, so
// each is written once here and the catalogs find it.
#pragma once

#include <array>
#include <string_view>

#include "marked_text.h"

namespace linkage::web {

struct PageText {
    /// The element's id.
    std::string_view id;
    /// The attribute that holds the text; empty for the element's text.
    std::string_view attribute;
    /// %1 stands for the chi-square's 5% critical value where it appears.
    std::string_view english;
};

inline constexpr auto kClassroomTexts = std::to_array<PageText>({
    {"classroom", "aria-label", N_("For the classroom")},
    {"history_heading", "", N_("Pooled history")},
    // TRANSLATORS: %1 is the chi-square's 5% critical value, 3.841.
    {"history_note", "",
     N_("After every press of Simulate: the pooled RF with the theta of each press and its 95% band (RF ± 1.96 SE), "
        "and the pooled chi-square with the 5% line at %1.")},
    {"rfChart", "aria-label", N_("Pooled RF press by press")},
    {"chiChart", "aria-label", N_("Pooled chi-square press by press")},
    {"downloadCsv", "", N_("Download history as CSV")},
    {"power_heading", "", N_("How many pedigrees?")},
    // TRANSLATORS: %1 is the chi-square's 5% critical value, 3.841; R and N
    // are the names of the form's fields.
    {"power_note", "",
     N_("The share of R independent classes whose pooled chi-square passes %1 (LD detected) and whose pooled LOD "
        "passes 3 (linkage detected), after each number of pedigrees up to N.")},
    {"powerRun", "", N_("Run")},
    {"powerCancel", "", N_("Cancel")},
    {"replayCancel", "", N_("Cancel")},
    {"powerProgress", "aria-label", N_("Progress of the power run")},
    {"powerChart", "aria-label", N_("Power curves")},
    {"uplot_note", "", N_("Charts drawn with uPlot (MIT licence).")},
    {"licence_note", "",
     N_("Linkage Demo is free software under the GNU General Public License, version 3 or later "
        "(GPL-3.0-or-later).")},
    {"languageLabel", "", N_("Language")},
    {"Form2_CloseBox", "aria-label", N_("Close instructions")},
    {"ErrorOK", "", N_("OK")},
});

}  // namespace linkage::web
