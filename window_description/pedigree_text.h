// The pedigree diagram and a press's results as text, for assistive
// technology: what a sighted student reads off the glyphs, the rings and the
// result boxes, in words. Both windows take these texts from here, so a
// screen reader says the same in either edition. Every text is one whole
// sentence marked for the translators' catalogs (marked_text.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "pedigree.h"
#include "translation.h"

namespace linkage::window {

/// What the diagram shows at the moment: the pedigree and flags it was
/// painted from, whether it has been painted at all (before the first press
/// every glyph is white and every ring hidden, which shows no pedigree), and
/// whether the cover hides generations 0 to 4.
struct DiagramView {
    const Pedigree& pedigree;
    const RecombinationFlags& flags;
    bool simulated = false;
    bool coverShown = false;
    /// The language the texts are said in.
    Language language = {};
};

/// Whether the individual of heap index k (0..62) can be seen: all of them
/// without the cover, only generation 5 with it.
bool IndividualExposed(const DiagramView& view, int k);

/// What assistive technology says of individual k (0..62): her place ("The
/// founder." or "Generation 3, number 5, daughter 1 of generation 2 number
/// 3."), then, once a pedigree has been painted, her maternal and paternal
/// chromosome with the disease and marker alleles ("D"/"d", "M"/"m", as the
/// glyphs' colours give them) and, where her ring shows, that her maternal
/// chromosome is recombinant. Cannot fail for k in 0..62.
std::string IndividualText(const DiagramView& view, int k);

/// One sentence over the exposed transmissions: "10 of 62 transmissions
/// recombinant" (of 32, those into generation 5, while the cover is shown),
/// or that no pedigree has been simulated yet. Cannot fail.
std::string DiagramSummary(const DiagramView& view);

/// The press's results in one sentence, each number as its result box shows
/// it, ending with the LD test's verdict: "10 recombinants, 52
/// nonrecombinants, RF = 0.16; haplotypes D M 10, D m 2, d M 11, d m 9;
/// chi-square = 2.67, below the 5% line 3.84: not detected". `texts` are
/// the texts the press delivered, in the command's order (rbox, nrbox, RF,
/// the four haplotype boxes, rsq); the numbers of RF and rsq are what
/// follows their last space. `chiSquare` is the statistic rsq shows, judged
/// against the 5% critical value 3.841 as the charts' line is; `separator`
/// writes that line's "3.84" as the boxes write their numbers. Seven texts
/// (the LD test failed) give the sentence without the chi-square and
/// verdict; fewer (theta was not read) give an empty text, since the error
/// report speaks for such a press. Cannot fail.
std::string PressAnnouncement(std::span<const std::string> texts, float chiSquare, char separator,
                              const Language& language = {});

/// What assistive technology calls the chi-square's label while it shows
/// `shown` ("Chi = 2.67", whose superscript 2 is drawn apart): "chi-square
/// = 2.67", the number being what follows the last space. Cannot fail.
std::string ChiSquareName(std::string_view shown, const Language& language = {});

}  // namespace linkage::window
