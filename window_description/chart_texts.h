// Texts of the page's classroom charts (the pooled history's two charts and
// the power curves) and of the power run's status line. Marked for the
// translators' catalogs; texts with numbers are whole sentences with
// numbered placeholders.
#pragma once

#include "marked_text.h"

namespace linkage::window {

// The pooled history's charts: titles, axes and series.
inline constexpr const char* kRfChartTitle = N_("Pooled RF");
inline constexpr const char* kPressAxis = N_("press");
inline constexpr const char* kRfSeries = N_("RF");
// "% l" and "% h" are no printf directives here.
// xgettext:no-c-format
inline constexpr const char* kBandLowSeries = N_("95% low");
// xgettext:no-c-format
inline constexpr const char* kBandHighSeries = N_("95% high");
inline constexpr const char* kThetaSeries = N_("theta");
inline constexpr const char* kChiChartTitle = N_("Pooled chi-square");
inline constexpr const char* kChiSeries = N_("chi-square");
// TRANSLATORS: "5%" is the significance level; %1 is the chi-square's
// critical value at it, 3.841.
// xgettext:no-c-format
inline constexpr const char* kChiCriticalSeries = N_("5% (%1)");

// The power curves.
inline constexpr const char* kPowerChartTitle = N_("Power after N pooled pedigrees");
inline constexpr const char* kPedigreesAxis = N_("pedigrees");
inline constexpr const char* kShareAxis = N_("share of classes");
// TRANSLATORS: %1 is the chi-square's 5% critical value, 3.841.
inline constexpr const char* kLdDetectedSeries = N_("LD detected (chi-square > %1)");
inline constexpr const char* kLinkageDetectedSeries = N_("linkage detected (LOD > 3)");

// The power run's status line.
inline constexpr const char* kPowerRunning = N_("Running…");
inline constexpr const char* kPowerCancelled = N_("Cancelled.");
// TRANSLATORS: %1 is the number of classes (R), %2 the number of pedigrees (N).
inline constexpr const char* kPowerDone = N_("Done: %1 classes of up to %2 pedigrees.");
// TRANSLATORS: %1 is the browser's own message, or the sentence "the browser
// could not run the computation in the background".
inline constexpr const char* kPowerFailed = N_("The power run failed: %1.");
inline constexpr const char* kPowerFailureUnknown = N_("the browser could not run the computation in the background");

// What the power form refuses.
// TRANSLATORS: %1 is the theta as typed.
inline constexpr const char* kPowerThetaNotProbability =
    N_("theta '%1' is not a probability: the power run needs a theta from 0 to 1.");
inline constexpr const char* kPowerCountsNotWhole = N_("N and R must be whole numbers of at least 1.");
// TRANSLATORS: %1 is N, %2 is R, %3 the most pedigrees a run may simulate in all.
inline constexpr const char* kPowerTooMany = N_("N %1 x R %2 is too many (at most %3 pedigrees in all).");

}  // namespace linkage::window
