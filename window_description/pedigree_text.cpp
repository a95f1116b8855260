#include "pedigree_text.h"

#include "marked_text.h"
#include "statistics.h"

namespace linkage::window {

namespace {

// The glyphs show an allele by colour alone; in words it is its symbol,
// upper case for any value but 0, as AlleleColour paints it red.
std::string_view DiseaseSymbol(std::int32_t allele) { return allele != 0 ? "D" : "d"; }
std::string_view MarkerSymbol(std::int32_t allele) { return allele != 0 ? "M" : "m"; }

std::string PlaceText(int k, const Language& language) {
    const GenPos at = GenerationPosition(k);
    if (at.g == 0) return language.Translate(N_("The founder."));
    const std::string position = std::to_string(at.i);
    const std::string daughter = std::to_string(2 - at.i % 2);
    if (at.g == 1) return FillPlaceholders(language.Translate(N_("Generation 1, number %1, daughter %2 of the founder.")),
                                                {position, daughter});
    const GenPos mother = GenerationPosition(MotherOf(k));
    return FillPlaceholders(language.Translate(N_("Generation %1, number %2, daughter %3 of generation %4 number %5.")),
                            {std::to_string(at.g), position, daughter, std::to_string(mother.g),
                             std::to_string(mother.i)});
}

bool Ringed(const DiagramView& view, int k) {
    if (k == 0) return false;
    const GenPos at = GenerationPosition(k);
    return view.flags.flag(at.g, at.i) == 1;
}

}  // namespace

bool IndividualExposed(const DiagramView& view, int k) {
    return !view.coverShown || GenerationPosition(k).g == kGenerations - 1;
}

std::string IndividualText(const DiagramView& view, int k) {
    std::string text = PlaceText(k, view.language);
    if (!view.simulated) return text;
    const ChromosomePair& pair = view.pedigree[k].chromosome;
    const auto pattern = Ringed(view, k) ? N_("Maternal chromosome %1 %2, recombinant; paternal chromosome %3 %4.")
                                         : N_("Maternal chromosome %1 %2, paternal chromosome %3 %4.");
    text += ' ';
    text += FillPlaceholders(view.language.Translate(pattern), {DiseaseSymbol(pair[1].disease), MarkerSymbol(pair[1].marker),
                                       DiseaseSymbol(pair[2].disease), MarkerSymbol(pair[2].marker)});
    return text;
}

std::string DiagramSummary(const DiagramView& view) {
    if (!view.simulated) return view.language.Translate(N_("No pedigree simulated yet"));
    int transmissions = 0, recombinant = 0;
    for (int k = 1; k < kIndividuals; ++k) {
        if (!IndividualExposed(view, k)) continue;
        ++transmissions;
        if (Ringed(view, k)) ++recombinant;
    }
    return FillPlaceholders(view.language.Translate(N_("%1 of %2 transmissions recombinant")),
                            {std::to_string(recombinant), std::to_string(transmissions)});
}

namespace {

// RF's and the chi-square's labels carry a caption before the number.
std::string_view NumberOf(std::string_view text) {
    const std::size_t space = text.rfind(' ');
    return space == std::string_view::npos ? text : text.substr(space + 1);
}

}  // namespace

std::string ChiSquareName(std::string_view shown, const Language& language) {
    return FillPlaceholders(language.Translate(N_("chi-square = %1")), {NumberOf(shown)});
}

std::string PressAnnouncement(std::span<const std::string> texts, float chiSquare, char separator,
                              const Language& language) {
    if (texts.size() < 7) return {};
    const auto number = [](const std::string& text) { return NumberOf(text); };
    if (texts.size() == 7) {
        return FillPlaceholders(
            language.Translate(N_("%1 recombinants, %2 nonrecombinants, RF = %3; haplotypes D M %4, D m %5, d M %6, d m %7")),
            {texts[0], texts[1], number(texts[2]), texts[3], texts[4], texts[5], texts[6]});
    }
    // A sighted student reads the verdict off the chart's 5% line; said
    // with the two decimals the result boxes use, so "3.84" and not 3.841.
    const std::string line = std::string("3") + separator + "84";
    const bool detected = static_cast<double>(chiSquare) > kChiSquareCritical5;
    // TRANSLATORS: the LD test's verdict, the end of a press's spoken
    // results; "5%" is the significance level, %1 its critical value 3.84.
    // xgettext:no-c-format
    const char* above = N_("above the 5% line %1: association detected");
    // TRANSLATORS: as above, for a chi-square below the line.
    // xgettext:no-c-format
    const char* below = N_("below the 5% line %1: not detected");
    const std::string verdict = FillPlaceholders(language.Translate(detected ? above : below), {line});
    return FillPlaceholders(
        // TRANSLATORS: %9 is the verdict, "above the 5% line 3.84: association detected" or "below ...".
        language.Translate(N_("%1 recombinants, %2 nonrecombinants, RF = %3; haplotypes D M %4, D m %5, d M %6, d m %7; "
                              "chi-square = %8, %9")),
        {texts[0], texts[1], number(texts[2]), texts[3], texts[4], texts[5], texts[6], number(texts[7]), verdict});
}

}  // namespace linkage::window
