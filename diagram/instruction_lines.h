// The instructions window's text: 46 lines, shown as they are and never
// read back by the program.
#pragma once

#include <array>
#include <string_view>

namespace linkage::diagram {

// Trailing blanks are part of the text.
inline constexpr std::array<std::string_view, 46> kInstructionLines = {
    "Linkage and Linkage Disequilibrium Demonstration",               // 1
    "Linkage & Linkage Disequilibrium teaching demonstration, 2026",  // 2
    "",                                                               // 3
    "Please see the QORVID site for conceptual explanation of ",      // 4
    "this demo:",                                                     // 5
    "",                                                               // 6
    "See the README that comes with this program.",                   // 7
    "",                                                               // 8
    "A few pointers to this demo: ",                                  // 9
    "",                                                               // 10
    "1. Clicking on 'simulate' creates the founder individual, ",     // 11
    "whose alleles are passed down through four successive",          // 12
    "generations of daughter pairs.",                                 // 13
    "",                                                               // 14
    "2. The 'Clear values' box, if unchecked means that the ",        // 15
    "linkage and LD statistics will not be reset at zero after ",     // 16
    "each simulation. This simulates the situation in which ",        // 17
    "multiple pedigrees of this structure are collected and ",        // 18
    "analysed. ",                                                     // 19
    "",                                                               // 20
    "3. To reach significant levels of LD, one must typically",       // 21
    "have the 'Clear values' box unchecked and simulate ",            // 22
    "a substantial number of pedigrees.",                             // 23
    "",                                                               // 24
    "4. The RF in the linkage box refers to the estimated",           // 25
    "recombination fraction.",                                        // 26
    "",                                                               // 27
    "5. The 'Hide ancestors' button merely blanks out all ",          // 28
    "but the last generation, purely to illustrate that it is only",  // 29
    "these individuals who contribute to the linkage ",               // 30
    "disequilibrium test, in this instance.",                         // 31
    "",                                                               // 32
    "6. Siblings are treated as unrelated individuals in ",           // 33
    "the linkage disequilibrium test - this would not ",              // 34
    "be the case in proper analysis. ",                               // 35
    "",                                                               // 36
    "7. Valid ranges for theta are 0 to 0.5",                         // 37
    "",                                                               // 38
    "8. The module tracks all transmissions as recombinant, ",        // 39
    "or nonrecombinant and these are marked as such - not",           // 40
    "just recombinations that could in practice be inferred from ",   // 41
    "the available maker information.",                               // 42
    "",                                                               // 43
    "",                                                               // 44
    "linkage-demo, 2026",                                             // 45
    "",                                                               // 46
};

}  // namespace linkage::diagram
