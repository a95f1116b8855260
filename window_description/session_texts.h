// What the page's classroom section says about a session's link and the
// hidden-theta exercise: its headings, labels and buttons, and the one-line
// messages its replies carry. Written once here, in English, for the
// translators' catalogs; sentences with numbers take them through
// FillPlaceholders.
#pragma once

#include <string_view>

#include "marked_text.h"

namespace linkage::window {

// The section's fixed markup.
inline constexpr std::string_view kSessionHeading = N_("Session link");
inline constexpr std::string_view kSessionNote =
    N_("After every press the page's address holds the whole session: open it in any browser with this file to see "
       "the same window, press for press.");
inline constexpr std::string_view kCopyLinkCaption = N_("Copy link");
inline constexpr std::string_view kExerciseHeading = N_("Hidden-theta exercise");
inline constexpr std::string_view kExerciseNote =
    N_("Set theta and hand out the link: the students' pages show \"?\" in the theta box and every press uses the "
       "hidden theta. The link hides theta from casual reading only: anyone who decodes it can read theta.");
inline constexpr std::string_view kExerciseThetaLabel = N_("Hidden theta");
inline constexpr std::string_view kMakeExerciseCaption = N_("Make exercise link");
inline constexpr std::string_view kExerciseLinkLabel = N_("Exercise link");
inline constexpr std::string_view kEstimateLabel = N_("Your estimate of theta");
inline constexpr std::string_view kCheckCaption = N_("Check");

// One-line messages. %1 is a count.
inline constexpr std::string_view kLinkTooLong =
    N_("The link is longer than %1 characters, so a fresh session was opened.");
inline constexpr std::string_view kLinkTooManyPresses =
    N_("The link names more than %1 presses, so a fresh session was opened.");
inline constexpr std::string_view kLinkMalformed = N_("The link could not be read, so a fresh session was opened.");
inline constexpr std::string_view kLinkBadHiddenTheta =
    N_("The link's hidden theta is not a number from 0 to 1, so a fresh session was opened.");
inline constexpr std::string_view kLinkOutOfMemory =
    N_("The link's session is too large for this browser's memory, so a fresh session was opened.");
// %1 presses replayed so far of %2.
inline constexpr std::string_view kLinkReplaying = N_("Reopening the link: %1 of %2 presses replayed.");
inline constexpr std::string_view kLinkReplayCancelled =
    N_("Reopening the link was cancelled, so a fresh session was opened.");
// Shown in the error box, which adds the full stop.
inline constexpr std::string_view kPressNotKept =
    N_("This press was not kept: the history already holds as many presses as this browser's memory allows");
inline constexpr std::string_view kHistoryCsvTooLarge =
    N_("The history could not be written as CSV: this browser's memory is full");
inline constexpr std::string_view kSessionTooLongForLink =
    N_("This session no longer fits in a link of %1 characters; the address keeps the last one that did.");
inline constexpr std::string_view kLinkCopied = N_("Link copied to the clipboard.");
inline constexpr std::string_view kLinkNotCopied =
    N_("The browser refused the clipboard: copy the page's address instead.");
inline constexpr std::string_view kExerciseThetaProblem = N_("The hidden theta must be a number from 0 to 1.");
inline constexpr std::string_view kExerciseThetaTooLong = N_("The hidden theta is too long for a link.");
inline constexpr std::string_view kEstimateProblem = N_("The estimate must be a number.");
inline constexpr std::string_view kCheckBeforePress = N_("Press Simulate at least once before checking.");
// %1 hidden theta, %2 pooled RF, %3 and %4 the interval's ends, %5 pooled
// transmissions, %6 the estimate.
inline constexpr std::string_view kCheckInside =
    N_("Hidden theta %1. Pooled RF %2, 95% interval %3 to %4 (RF \u00b1 1.96 SE, SE = sqrt(RF (1 - RF) / n) over "
       "n = %5 pooled transmissions): your estimate %6 lies inside it.");
inline constexpr std::string_view kCheckOutside =
    N_("Hidden theta %1. Pooled RF %2, 95% interval %3 to %4 (RF \u00b1 1.96 SE, SE = sqrt(RF (1 - RF) / n) over "
       "n = %5 pooled transmissions): your estimate %6 lies outside it.");

}  // namespace linkage::window
