/*
 * Runs the Simulate command for a web page and turns its results into JSON, CSV and flat chart
 * numbers. Press works on the page's one state and, once theta has been read, adds an entry to the
 * rows, the column series, the thetas and the two thinnings together, so that one index means the
 * same press in them all. PressReply describes the latest press from that state, while the history
 * methods read the accumulated columns. The power functions keep no state between calls: they
 * check the form's values, then simulate one slice of a run from a computed random state.
 */
#include "demo_page.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "demo_error.h"
#include "meiosis.h"
#include "number_text.h"
#include "pedigree_layout.h"
#include "plot_data.h"
#include "power.h"
#include "random_source.h"
#include "run_table.h"
#include "table_output.h"
#include "window_controls.h"

namespace linkage::web {

namespace {

// Far more than the error box shows of either end of a message on any
// screen: the page elides to the box's width from what is left.
constexpr std::size_t kShownErrorBytes = 16384;

/// Text that reads back as `value`, as the CSV writes it; "null" for NaN,
/// which JSON lacks.
std::string JsonNumber(double value) { return std::isfinite(value) ? results::FullPrecision(value) : "null"; }

// A value that is not finite becomes null instead of being dropped, so positions still match
// between arrays of the same presses.
std::string JsonArray(const std::vector<double>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonNumber(values[i]);
    }
    return out + ']';
}

/// `text`, or where it is longer than the error box could show, its first
/// and last `keep` bytes (never splitting a UTF-8 sequence) with "..."
/// between them. The page cuts the rest to the box's width; handing it ten
/// megabytes would only cost the time of copying them.
std::string ShownPart(std::string_view text, std::size_t keep) {
    if (text.size() <= 2 * keep + 3) return std::string(text);
    const auto continuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    // Bytes of the form 10xxxxxx continue a character. The head moves back and the tail forward to
    // a character's start, so a character cut by either end is left out whole: with keep 4 and a
    // three-byte character at bytes 3 to 5, the head ends at 3.
    std::size_t head = keep;
    while (head > 0 && continuation(head)) --head;
    std::size_t tail = text.size() - keep;
    while (tail < text.size() && continuation(tail)) ++tail;
    return std::string(text.substr(0, head)) + "..." + std::string(text.substr(tail));
}

}  // namespace

DemoPage::DemoPage(char decimalSeparator) {
    state_.decimalSeparator = decimalSeparator;
    ZeroCounters(state_);
}

// Returns a reference to last_, which the next press overwrites.
const CommandOutcome& DemoPage::Press(std::string_view thetaText, bool clearValues) {
    // Theta is read once, here, and the chart keeps the value the press used.
    float theta = 0.0f;
    try {
        theta = ParseTheta(thetaText, state_.decimalSeparator);
    } catch (const DemoError& error) {
        // An unreadable theta replaces only the last outcome. The state and the history stay as
        // they were, so the failed press takes no row, and simulated_ tells PressReply to send no
        // pedigree.
        last_ = CommandOutcome{};
        last_.error = error.message();
        errorPattern_ = error.pattern();
        errorArgument_ = error.argument();
        simulated_ = false;
        return last_;
    }
    last_ = RunSimulateCommand(state_, theta, clearValues);
    errorPattern_ = last_.error.value_or("");
    errorArgument_.clear();
    simulated_ = true;
    // The row is added even when the command reported an error; the last argument records whether
    // it succeeded.
    rows_.push_back(ComputePressStatistics(presses() + 1, state_.counters, state_.ld, !last_.error));
    results::AddRunRow(series_, rows_.back());
    thetas_.push_back(static_cast<double>(theta));
    const std::size_t last = thetas_.size() - 1;
    // These four are thinned together because they share one chart: a single list of kept indices
    // then serves all its lines. Chi-square has a list of its own.
    const double rf[] = {series_.rf[last], thetas_[last], series_.rfLow[last], series_.rfHigh[last]};
    rfThinning_.Add(rf);
    chiThinning_.Add(std::span<const double>(&series_.chiSquare[last], 1));
    return last_;
}

std::string DemoPage::PressReply() const {
    std::string out = "{\"texts\":";
    // Only the first last_.delivered texts are sent; the page gets a shorter array when the
    // command delivered fewer.
    out += JsonStrings(std::vector<std::string>(last_.texts.begin(), last_.texts.begin() + last_.delivered));
    out += ",\"error\":";
    if (last_.error) {
        // The message is translated when the reply is built, from the pattern and argument Press
        // kept, so it follows the language set at that time. The default language takes the
        // message unchanged.
        const std::string message = language_ == window::Language()
                                        ? *last_.error
                                        : window::TranslatedFailure(language_, errorPattern_, errorArgument_);
        out += JsonString(ShownPart(ReportedMessage(message), kShownErrorBytes));
    } else {
        out += "null";
    }
    if (!simulated_) return out + ",\"alleles\":null,\"rings\":null,\"history\":null}";

    std::string alleles;
    alleles.reserve(kIndividuals * window::kGlyphsPerBlock);
    // Four digits per individual, chromosome 1 before 2 and disease before marker, with any allele
    // other than 0 written as 1. Individual k starts at digit 4 * k, so k = 2 has digits 8 to 11.
    for (int k = 0; k < kIndividuals; ++k) {
        const ChromosomePair& pair = state_.pedigree[k].chromosome;
        for (const std::int32_t allele : {pair[1].disease, pair[1].marker, pair[2].disease, pair[2].marker}) {
            alleles += allele != 0 ? '1' : '0';
        }
    }
    std::string rings;
    rings.reserve(kTransmissions);
    // Individual 0 has no ring, so digit k - 1 belongs to individual k, the same order as the ring
    // names in PageDescription.
    for (int k = 1; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        rings += state_.flags.flag(at.g, at.i) == 1 ? '1' : '0';
    }
    const std::size_t last = series_.press.size() - 1;
    out += ",\"alleles\":\"" + alleles + "\",\"rings\":\"" + rings + "\",\"history\":{";
    out += "\"press\":" + JsonNumber(series_.press[last]);
    out += ",\"rf\":" + JsonNumber(series_.rf[last]);
    out += ",\"rfLow\":" + JsonNumber(series_.rfLow[last]);
    out += ",\"rfHigh\":" + JsonNumber(series_.rfHigh[last]);
    out += ",\"chi\":" + JsonNumber(series_.chiSquare[last]);
    out += ",\"theta\":" + JsonNumber(thetas_[last]);
    return out + "}}";
}

// Before the first recorded press this is the header line alone.
std::string DemoPage::HistoryCsv() const {
    std::string out = results::CsvLine(results::RunColumnNames()) + '\n';
    for (const PressStatistics& row : rows_) out += results::CsvLine(results::RunCsvFields(row)) + '\n';
    return out;
}

std::string DemoPage::HistorySeries() const {
    return "{\"press\":" + JsonArray(series_.press) + ",\"rf\":" + JsonArray(series_.rf) +
           ",\"rfLow\":" + JsonArray(series_.rfLow) + ",\"rfHigh\":" + JsonArray(series_.rfHigh) +
           ",\"chi\":" + JsonArray(series_.chiSquare) + ",\"theta\":" + JsonArray(thetas_) + "}";
}

// Fills one flat array: the two point counts n and m, five blocks of n values for the first chart,
// then two blocks of m for chi-square. With n = 3 and m = 2 that is 2 + 15 + 4 = 21 numbers, the
// chi-square values starting at index 19. A reader depends on this order of blocks. The array is
// reused, so the reference holds its contents only until the next call.
const std::vector<double>& DemoPage::ChartSeries() {
    charts_.clear();
    charts_.resize(2);
    rfThinning_.Indices(kept_);
    charts_[0] = static_cast<double>(kept_.size());
    for (const std::vector<double>* values : {&series_.press, &series_.rf, &thetas_, &series_.rfLow, &series_.rfHigh}) {
        for (const std::uint32_t i : kept_) charts_.push_back((*values)[i]);
    }
    chiThinning_.Indices(kept_);
    charts_[1] = static_cast<double>(kept_.size());
    for (const std::vector<double>* values : {&series_.press, &series_.chiSquare}) {
        for (const std::uint32_t i : kept_) charts_.push_back((*values)[i]);
    }
    return charts_;
}

std::string PageDescription() {
    std::vector<std::string> glyphs, rings;
    for (int k = 0; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        for (int c = 0; c < window::kGlyphsPerBlock; ++c) {
            glyphs.push_back(window::GlyphName(at.g, at.i, static_cast<window::GlyphCode>(c)));
        }
        if (k > 0) rings.push_back(window::RingName(at.g, at.i));
    }
    std::string out = "{\"glyphs\":" + JsonStrings(glyphs);
    out += ",\"rings\":" + JsonStrings(rings);
    out += ",\"results\":" + JsonStrings(window::kResultControls);
    out += ",\"coverCaption\":{\"shown\":" + JsonString(window::CoverButtonCaption(true)) +
           ",\"hidden\":" + JsonString(window::CoverButtonCaption(false)) + "}";
    // The colours belong to the digits 1 and 0 of the alleles string in PressReply.
    out += ",\"alleleColour\":{\"upper\":" + JsonString(window::HexColour(window::AlleleColour(1))) +
           ",\"lower\":" + JsonString(window::HexColour(window::AlleleColour(0))) + "}";
    out += ",\"chiSquareCritical\":" + JsonNumber(kChiSquareCritical5);
    return out + "}";
}

// Gives the first problem found, testing theta's text, its range, the counts and then their
// product; nullopt means the values can be run.
std::optional<std::string> PowerFormProblem(std::string_view thetaText, char decimalSeparator, double pedigrees,
                                            double replicates) {
    float theta = 0;
    try {
        theta = ParseTheta(thetaText, decimalSeparator);
    } catch (const DemoError& error) {
        return ReportedMessage(error.message());
    }
    if (!IsProbability(theta)) {
        return ReportedMessage("theta '" + std::string(thetaText) +
                               "' is not a probability: the power run needs a theta from 0 to 1");
    }
    // NaN fails the first comparison and 2.5 the second. Infinity passes both and is caught by the
    // limit below.
    const auto whole = [](double count) { return count >= 1 && count == std::floor(count); };
    if (!whole(pedigrees) || !whole(replicates)) return std::string("N and R must be whole numbers of at least 1.");
    // Either count beyond the limit is too many whatever the other; below it
    // both fit in 64 bits.
    const auto limit = static_cast<double>(kMaxPedigreesInAll);
    // The plain comparisons must come first: converting a double too large for 64 bits is
    // undefined, and || stops before the casts.
    if (pedigrees > limit || replicates > limit ||
        !WithinPedigreeLimit(static_cast<std::int64_t>(pedigrees), static_cast<std::int64_t>(replicates))) {
        // Counts below 1e18 print as plain integers; larger ones might not fit the cast and are
        // printed as doubles.
        const auto count = [](double value) {
            return value < 1e18 ? std::to_string(static_cast<std::int64_t>(value)) : results::FullPrecision(value);
        };
        return "N " + count(pedigrees) + " x R " + count(replicates) + " is too many (at most " +
               std::to_string(kMaxPedigreesInAll) + " pedigrees in all).";
    }
    return std::nullopt;
}

std::string PowerFormReply(std::string_view thetaText, char decimalSeparator, double pedigrees, double replicates) {
    const std::optional<std::string> problem = PowerFormProblem(thetaText, decimalSeparator, pedigrees, replicates);
    return "{\"error\":" + (problem ? JsonString(*problem) : std::string("null")) + "}";
}

// Simulates one slice of a power run, so that a long run can be split over several calls whose
// counts are then added up.
std::string PowerReply(std::string_view thetaText, char decimalSeparator, std::int64_t pedigrees,
                       std::int64_t firstSeries, std::int64_t series,
                       const std::function<void(std::int64_t, std::int64_t)>& progress) {
    // The slice is checked as a run of its own, its number of series standing in for R.
    if (const auto problem = PowerFormProblem(thetaText, decimalSeparator, static_cast<double>(pedigrees),
                                              static_cast<double>(series))) {
        return "{\"error\":" + JsonString(*problem) + "}";
    }
    const float theta = ParseTheta(thetaText, decimalSeparator);
    // The window's random state at start-up, as linkage-batch power starts,
    // carried past the series of the slices before this one: every pedigree
    // takes the same number of draws.
    const std::uint64_t before = static_cast<std::uint64_t>(std::max<std::int64_t>(firstSeries, 0)) *
                                 static_cast<std::uint64_t>(std::max<std::int64_t>(pedigrees, 0)) * kDrawsPerPedigree;
    // With firstSeries 200 and 50 pedigrees per series, the state jumps past the draws of 10000
    // pedigrees. The slice then draws the numbers an undivided run would use from that series on.
    // A negative firstSeries counts as 0.
    RandomSource random{Jump(before).Apply(RandomSource{}.state)};
    PowerCurve curve = RunPower(theta, pedigrees, series, random, progress);
    // RunPower gives shares c / k; c / k * k is within c * 2^-52 of the whole
    // number c, so rounding gives the count back exactly.
    const double k = static_cast<double>(std::max<std::int64_t>(series, 0));
    // Counts from slices of different lengths can be added, which shares cannot. A share of 0.74
    // over 50 series goes back to 37.
    for (std::vector<double>* shares : {&curve.ldDetected, &curve.linkageDetected}) {
        for (double& share : *shares) share = std::nearbyint(share * k);
    }
    return "{\"pedigrees\":" + std::to_string(pedigrees) + ",\"series\":" + std::to_string(series) +
           ",\"ld\":" + JsonArray(curve.ldDetected) + ",\"linkage\":" + JsonArray(curve.linkageDetected) + "}";
}

}  // namespace linkage::web
