/*
 * Checks the sentences that put the pedigree diagram and a press's results into words. The tests
 * on individuals and on the summary build a view from one known pedigree, with one switch for a
 * painted pedigree and one for the cover over generations 0 to 4; the language comes with the
 * view. The announcement is built from the result boxes' own texts plus the chi-square as a
 * number, and that number decides the verdict.
 */
#include "pedigree_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using linkage::GenerationPosition;
using linkage::Pedigree;
using linkage::RecombinationFlags;
using linkage::window::DiagramSummary;
using linkage::window::DiagramView;
using linkage::window::IndividualExposed;
using linkage::window::IndividualText;
using linkage::window::PressAnnouncement;

// A hand-made pedigree: every individual d m / d m except those set below,
// with rings on (1, 2), (2, 3) and (5, 32).
struct KnownPedigree {
    // Individuals lie in heap order, index 2^g - 1 + (i - 1), so (2, 3) is 3 + 2 = 5 and (5, 32)
    // is 31 + 31 = 62.
    Pedigree pedigree;
    RecombinationFlags flags;
    KnownPedigree() {
        // Chromosome 1 is the maternal and 2 the paternal one; each pair gives D then M, with 1
        // for the capital letter, so {1, 0} reads D m.
        pedigree[0].chromosome[1] = {1, 1};  // founder D M / d m
        pedigree[2].chromosome[1] = {1, 0};  // (1, 2): D m, recombinant
        pedigree[2].chromosome[2] = {0, 1};  //          paternal d M
        pedigree[5].chromosome[1] = {0, 1};  // (2, 3): d M, recombinant
        pedigree[30].chromosome[2] = {1, 1};  // (4, 16): paternal D M
        pedigree[62].chromosome[1] = {1, 0};  // (5, 32): D m, recombinant
        flags.flag(1, 2) = 1;
        flags.flag(2, 3) = 1;
        flags.flag(5, 32) = 1;
        // Columns beyond 2^g are never shown, so never counted.
        flags.flag(1, 3) = 1;
    }
};

TEST(IndividualText, GivesPlaceAllelesAndRingOfEachIndividual) {
    const KnownPedigree known;
    const DiagramView view{known.pedigree, known.flags, true, false};
    struct Case {
        int k;
        const char* expected;
    };
    // The parent's number is (i + 1) / 2 rounded down, and odd numbers are daughter 1: number 3 is
    // daughter 1 of number 2. A recombinant maternal chromosome turns the comma before "paternal"
    // into a semicolon.
    const Case cases[] = {
        {0, "The founder. Maternal chromosome D M, paternal chromosome d m."},
        {1, "Generation 1, number 1, daughter 1 of the founder. Maternal chromosome d m, paternal chromosome d m."},
        {2, "Generation 1, number 2, daughter 2 of the founder. "
            "Maternal chromosome D m, recombinant; paternal chromosome d M."},
        {5, "Generation 2, number 3, daughter 1 of generation 1 number 2. "
            "Maternal chromosome d M, recombinant; paternal chromosome d m."},
        {6, "Generation 2, number 4, daughter 2 of generation 1 number 2. "
            "Maternal chromosome d m, paternal chromosome d m."},
        {30, "Generation 4, number 16, daughter 2 of generation 3 number 8. "
             "Maternal chromosome d m, paternal chromosome D M."},
        {62, "Generation 5, number 32, daughter 2 of generation 4 number 16. "
             "Maternal chromosome D m, recombinant; paternal chromosome d m."},
        {31, "Generation 5, number 1, daughter 1 of generation 4 number 1. "
             "Maternal chromosome d m, paternal chromosome d m."},
    };
    for (const Case& c : cases) EXPECT_EQ(IndividualText(view, c.k), c.expected) << "heap index " << c.k;
}

TEST(IndividualText, GivesOnlyThePlaceBeforeAnyPedigreeIsPainted) {
    const KnownPedigree known;
    // The third value says that nothing is painted yet; the alleles set above must then stay out
    // of the text.
    const DiagramView view{known.pedigree, known.flags, false, false};
    EXPECT_EQ(IndividualText(view, 0), "The founder.");
    EXPECT_EQ(IndividualText(view, 62), "Generation 5, number 32, daughter 2 of generation 4 number 16.");
    EXPECT_EQ(DiagramSummary(view), "No pedigree simulated yet");
}

TEST(DiagramSummary, CountsTheRingsThatCanBeSeen) {
    const KnownPedigree known;
    const DiagramView open{known.pedigree, known.flags, true, false};
    const DiagramView covered{known.pedigree, known.flags, true, true};
    // Generations 1 to 5 make 2 + 4 + 8 + 16 + 32 = 62 transmissions, three with rings. Under the
    // cover the 32 of generation 5 remain, and of the rings only (5, 32).
    EXPECT_EQ(DiagramSummary(open), "3 of 62 transmissions recombinant");
    EXPECT_EQ(DiagramSummary(covered), "1 of 32 transmissions recombinant");

    std::vector<int> exposed;
    for (int k = 0; k < linkage::kIndividuals; ++k) {
        if (IndividualExposed(covered, k)) exposed.push_back(k);
        EXPECT_TRUE(IndividualExposed(open, k));
    }
    // Stops before front() and back(), which need a non-empty list; generation 5 begins at index
    // 31.
    ASSERT_EQ(exposed.size(), 32u);
    EXPECT_EQ(exposed.front(), 31);
    EXPECT_EQ(exposed.back(), 62);
}

TEST(PressAnnouncement, ReadsEveryResultBoxInOneSentenceWithItsVerdict) {
    // The order of the texts matters: recombinants, nonrecombinants, RF, then D M, D m, d M and d
    // m, and the chi-square last.
    const std::vector<std::string> press = {"10", "52", "RF = 0.16", "10", "2", "11", "9", "Chi = 2.67"};
    EXPECT_EQ(PressAnnouncement(press, 2.67f, '.'),
              "10 recombinants, 52 nonrecombinants, RF = 0.16; haplotypes D M 10, D m 2, d M 11, d m 9; "
              "chi-square = 2.67, below the 5% line 3.84: not detected");
    // A comma locale and the exponent form keep the boxes' own digits; the
    // line is written with the boxes' separator.
    const std::vector<std::string> comma = {"7", "55", "RF = 0,11", "0", "0", "0", "32", "Chi = 1.23457E6"};
    // The separator passed in reaches only the line value, 3,84; the box text 1.23457E6 keeps its
    // point.
    EXPECT_EQ(PressAnnouncement(comma, 1.23457e6f, ','),
              "7 recombinants, 55 nonrecombinants, RF = 0,11; haplotypes D M 0, D m 0, d M 0, d m 32; "
              "chi-square = 1.23457E6, above the 5% line 3,84: association detected");
    // The LD test failed after seven texts: no chi-square, no verdict.
    const std::vector<std::string> failed(press.begin(), press.begin() + 7);
    EXPECT_EQ(PressAnnouncement(failed, 2.67f, '.'),
              "10 recombinants, 52 nonrecombinants, RF = 0.16; haplotypes D M 10, D m 2, d M 11, d m 9");
    // No texts at all give an empty announcement, with no verdict even though a number is passed.
    EXPECT_EQ(PressAnnouncement(std::vector<std::string>{}, 0.0f, '.'), "");
}

TEST(PressAnnouncement, JudgesTheStatisticNotItsRoundedText) {
    // Both show "3.84"; only the one past 3.841 is detected, as the charts'
    // line and the batch tool's power count judge it.
    const std::vector<std::string> press = {"10", "52", "RF = 0.16", "10", "2", "11", "9", "Chi = 3.84"};
    const struct {
        float chiSquare;
        const char* verdict;
    } cases[] = {{3.8405f, "below the 5% line 3.84: not detected"},
                 {3.8415f, "above the 5% line 3.84: association detected"},
                 {0.0f, "below the 5% line 3.84: not detected"}};
    // The box text stays 3.84 in each case while the number varies, so even 0 is announced as 3.84
    // and judged as below.
    for (const auto& c : cases) {
        const std::string said = PressAnnouncement(press, c.chiSquare, '.');
        EXPECT_TRUE(said.ends_with(std::string("chi-square = 3.84, ") + c.verdict)) << said;
    }
    const linkage::window::Language german = linkage::window::LanguageFor("de");
    EXPECT_TRUE(PressAnnouncement(press, 8.21f, ',', german).ends_with("Chi-Quadrat = 3.84, über der 5-%-Linie 3,84: Assoziation erkannt"));
}

TEST(IndividualText, SpeaksTheViewsLanguage) {
    const KnownPedigree known;
    const linkage::window::Language german = linkage::window::LanguageFor("de");
    // The cover lies over the founder, yet her text is still given in full; it is the summary that
    // leaves covered generations out.
    const DiagramView view{known.pedigree, known.flags, true, true, german};
    EXPECT_EQ(IndividualText(view, 0), "Die Gründerin. Mütterliches Chromosom D M, väterliches Chromosom d m.");
    EXPECT_EQ(DiagramSummary(view), "1 von 32 Weitergaben rekombinant");
    EXPECT_EQ(linkage::window::ChiSquareName("Chi = 2,67", german), "Chi-Quadrat = 2,67");
}

TEST(ChiSquareName, ReadsTheSuperscriptAsAWord) {
    // Only the caption is reworded; the digits and their decimal sign are kept.
    EXPECT_EQ(linkage::window::ChiSquareName("Chi = 2.67"), "chi-square = 2.67");
    EXPECT_EQ(linkage::window::ChiSquareName("Chi = 0,05"), "chi-square = 0,05");
    // Before the first press the label shows its caption alone.
    EXPECT_EQ(linkage::window::ChiSquareName("Chi = "), "chi-square = ");
}

}  // namespace
