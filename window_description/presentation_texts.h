// The texts of the presentations a user's settings choose (high contrast, the
// narrow layout) and of the charts' data tables. Both editions show them as
// written here; the page takes them from the module's description of itself.
#pragma once

#include "marked_text.h"

namespace linkage::window {

/// The switch that turns the high-contrast presentation on and off.
inline constexpr const char* kHighContrastSwitch = N_("High contrast");

/// The box in which the diagram scrolls sideways on a narrow screen.
inline constexpr const char* kDiagramScrollBox = N_("Pedigree diagram, scrolls sideways");

/// What opens a chart's numbers as a table.
inline constexpr const char* kShowTable = N_("Show the numbers as a table");

/// The captions of the two charts' tables.
inline constexpr const char* kHistoryTableCaption = N_("Pooled history, latest press first");
inline constexpr const char* kPowerTableCaption = N_("Power after N pooled pedigrees");

/// Said under the history table when it shows only the latest presses: %1 is
/// how many it shows, %2 how many presses there were.
inline constexpr const char* kHistoryTableCapped =
    N_("The table shows the latest %1 of %2 presses; the CSV download holds them all.");

/// Said under the power table when N is too large for a row per number of
/// pedigrees: %1 rows shown of %2, %3 pedigrees apart.
inline constexpr const char* kPowerTableCapped =
    N_("The table shows %1 of %2 rows, one every %3 pedigrees and the last; linkage-batch power --csv writes them "
       "all.");

/// Column heads of the history table, in its order.
inline constexpr const char* kHistoryColumns[] = {
    N_("press"), N_("RF"), N_("theta"),
    // "% l" and "% h" are no printf directives here.
    // xgettext:no-c-format
    N_("95% low"),
    // xgettext:no-c-format
    N_("95% high"),
    N_("chi-square"),
};

/// Column heads of the power table, in its order.
inline constexpr const char* kPowerColumns[] = {
    N_("pedigrees"), N_("LD detected"), N_("linkage detected"),
};

/// `--high-contrast` in the desktop program's help.
inline constexpr const char* kHighContrastOptionHelp =
    N_("  --high-contrast black text and edges on white, for a projector or low vision;\n"
       "                  also chosen where Qt reports the desktop's high-contrast\n"
       "                  setting (Qt 6.10 and later)\n");

/// The end of the desktop program's help: what it does on a small screen.
inline constexpr const char* kScaleFitHelp =
    N_("\nOn a screen too small for the window at the scale asked for (QT_SCALE_FACTOR\n"
       "or the desktop's dots per inch), the window takes the largest scale that\n"
       "fits, in quarter steps, and stays inside the screen.\n");

}  // namespace linkage::window
