// Texts of what stands beside the window for a class: the LOD score curve
// under the page's window, and saving or copying the pedigree as a picture
// (the page's buttons, the desktop diagram's context menu). Marked for the
// translators' catalogs; texts with numbers are whole sentences with
// numbered placeholders.
#pragma once

#include "marked_text.h"

namespace linkage::window {

// The LOD score curve.
inline constexpr const char* kLodHeading = N_("LOD score curve");
inline constexpr const char* kLodNote =
    N_("After every press of Simulate: the pooled LOD score for linkage at each theta from 0 to 0.5, its maximum "
       "at the estimate, the line at LOD 3 (linkage shown) and the 1-LOD support interval, where the curve lies "
       "within 1 of its maximum.");
inline constexpr const char* kLodChartTitle = N_("Pooled LOD score");
inline constexpr const char* kLodChartName = N_("Pooled LOD score against theta");
inline constexpr const char* kLodThetaAxis = N_("theta");
inline constexpr const char* kLodAxis = N_("LOD");
inline constexpr const char* kLodCurveSeries = N_("LOD");
inline constexpr const char* kLodThresholdSeries = N_("LOD 3");
inline constexpr const char* kLodSupportSeries = N_("1-LOD support interval");
inline constexpr const char* kLodMaximumSeries = N_("maximum");
/// %1 the maximum LOD, %2 theta there, %3 and %4 the support interval's ends.
inline constexpr const char* kLodSummary =
    N_("Maximum LOD %1 at theta %2; 1-LOD support interval from theta %3 to %4.");
inline constexpr const char* kLodBeforeFirstPress = N_("The curve appears at the first press of Simulate.");
inline constexpr const char* kLodTableSummary = N_("LOD scores as a table");
inline constexpr const char* kLodTableCaption = N_("Pooled LOD score at each theta from 0 to 0.5");
/// The table's last row, whose LOD is the maximum: %1 theta there.
inline constexpr const char* kLodTableMaximum = N_("maximum, at theta %1");
/// A LOD of minus infinity (theta 0 once a transmission was recombinant).
inline constexpr const char* kMinusInfinity = N_("minus infinity");

// The pedigree as a picture.
inline constexpr const char* kSavePedigreeSvg = N_("Save pedigree as SVG");
inline constexpr const char* kSavePedigreePng = N_("Save pedigree as PNG");
/// The name a saved picture gets, before its extension.
inline constexpr const char* kPedigreeFileStem = N_("pedigree");
inline constexpr const char* kCopyPedigree = N_("Copy pedigree");
inline constexpr const char* kSavePedigreeAs = N_("Save pedigree as...");
inline constexpr const char* kSavePedigreeTitle = N_("Save pedigree");
inline constexpr const char* kPngPictures = N_("PNG image (*.png)");
inline constexpr const char* kSvgPictures = N_("SVG image (*.svg)");
/// %1 the file's name, %2 the reason.
inline constexpr const char* kPedigreeNotSaved = N_("The pedigree could not be saved as %1: %2");
/// The reason (%2 above) when the name chosen is a device, a pipe, a socket
/// or a folder, which a picture must not replace.
inline constexpr const char* kNotARegularFile = N_("Not a regular file");

// The desktop's classroom window: its entry in the main window's context
// menu and what it has that the page does in its own way (a download, the
// address bar).
inline constexpr const char* kClassroomMenu = N_("Classroom...");
inline constexpr const char* kSaveHistoryCsv = N_("Save history as CSV...");
inline constexpr const char* kSaveLodCsv = N_("Save LOD scores as CSV...");
inline constexpr const char* kCsvFiles = N_("CSV file (*.csv)");
inline constexpr const char* kOpenLink = N_("Open link...");
inline constexpr const char* kOpenLinkPrompt = N_("A link to the page, or the part of it from # on:");
/// %1 the file's name, %2 the reason.
inline constexpr const char* kFileNotSaved = N_("The file could not be saved as %1: %2");

}  // namespace linkage::window
