// What the first presses from start-up show, worked out once for every test
// that checks them: the core's, the batch tool's and the window's.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pedigree.h"

namespace linkage::reference {

/// The first pedigree from start-up at theta 0.2, one generation per entry:
/// each individual's chromosome 1, a slash, chromosome 2, disease allele
/// first, upper case for D and M ("Dm/dM").
inline constexpr std::array<std::string_view, kGenerations> kFirstPedigree = {
    "DM/dm",
    "Dm/dM DM/DM",
    "Dm/DM Dm/DM DM/dM DM/dM",
    "Dm/DM DM/DM DM/dm Dm/dM DM/dM dM/dm dM/dM dM/dm",
    "DM/dM Dm/Dm DM/dm DM/dm dm/DM dm/dm dM/Dm Dm/DM dM/DM DM/dM dm/dm dM/DM dM/dM dM/dM dM/dM dm/DM",
    "dM/dM DM/DM Dm/dM Dm/dm dm/Dm dm/dM DM/DM dm/Dm DM/dM DM/Dm dm/dM dm/DM dM/dm dM/DM DM/DM DM/DM "
    "dM/dM DM/Dm DM/dm DM/dm dm/DM dm/dm DM/dM dM/dM dM/DM dM/DM dM/dM dM/dM dM/dm dM/dm dm/dm dm/dm",
};

/// The daughters whose maternal transmission was recombinant in the first
/// and in the second pedigree from start-up at theta 0.2, in (g, i) order.
inline constexpr std::array<GenPos, 10> kFirstRecombinants = {
    {{1, 1}, {3, 5}, {3, 6}, {4, 4}, {4, 10}, {4, 11}, {4, 12}, {4, 16}, {5, 23}, {5, 25}}};
inline constexpr std::array<GenPos, 12> kSecondRecombinants = {
    {{2, 1}, {3, 1}, {3, 5}, {3, 6}, {4, 1}, {4, 4}, {4, 15}, {5, 5}, {5, 10}, {5, 25}, {5, 28}, {5, 31}}};

/// The eight result texts (recombinants, nonrecombinants, RF, the four
/// table cells, chi) with the point as separator: after the first press at
/// theta 0.2, and after the second with the counts pooled or cleared.
using ResultTexts = std::array<std::string_view, 8>;
inline constexpr ResultTexts kFirstTexts = {"10", "52", "RF = 0.16", "10", "2", "11", "9", "Chi = 2.67"};
inline constexpr ResultTexts kSecondPooledTexts = {"22", "102", "RF = 0.18", "26", "6", "15", "17", "Chi = 8.21"};
inline constexpr ResultTexts kSecondClearedTexts = {"12", "50", "RF = 0.19", "16", "4", "4", "8", "Chi = 6.97"};

/// The texts joined by `separator`, as one line of linkage-batch's output.
std::string JoinTexts(const ResultTexts& texts, char separator = '\t');

}  // namespace linkage::reference
