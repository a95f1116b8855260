/*
 * Runs the demo's session and writes its state as JSON texts and flat arrays of numbers for the
 * page. A press is checked for room, its theta is read, the simulation updates the shared state,
 * and the result goes into the history and both chart thinnings. The replies then read that state
 * without simulating anything, so they describe the latest press. The free functions below the
 * class hold no session: they supply the page's fixed texts and layout, check the power form, and
 * compute one slice of a power run from its arguments alone.
 */
#include "demo_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <new>
#include <span>
#include <string_view>
#include <utility>

#include "chart_texts.h"
#include "classroom_texts.h"
#include "demo_error.h"
#include "haplotype_table.h"
#include "lod_curve.h"
#include "marked_text.h"
#include "meiosis.h"
#include "number_text.h"
#include "page_texts.h"
#include "pedigree_layout.h"
#include "pedigree_text.h"
#include "presentation_texts.h"
#include "plot_data.h"
#include "power.h"
#include "random_source.h"
#include "run_table.h"
#include "session_texts.h"
#include "table_output.h"
#include "window_controls.h"
#include "window_look.h"

namespace linkage::web {

namespace {

// Far more than the error box shows of either end of a message on any
// screen: the page elides to the box's width from what is left.
constexpr std::size_t kShownErrorBytes = 16384;

/// Text that reads back as `value`, as the CSV writes it; "null" for NaN,
/// which JSON lacks.
std::string JsonNumber(double value) { return std::isfinite(value) ? results::FullPrecision(value) : "null"; }

/// Appends each of `parts` to `out`: one call for a whole piece of JSON,
/// where a chain of + would make a temporary text at every step.
void Append(std::string& out, std::initializer_list<std::string_view> parts) {
    // The views may point into temporary strings made in the caller's argument list. Those live
    // until the call returns, and the bytes are copied here before that.
    for (const std::string_view part : parts) out += part;
}

/// `value` with `decimals` decimals and the page's separator.
[[gnu::noinline]] std::string DecimalText(double value, int decimals, char separator) {
    std::string text = results::Fixed(value, decimals);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

/// A LOD for people: four decimals, or the words for minus infinity.
std::string LodText(double lod, char separator) {
    return std::isinf(lod) ? std::string(window::kMinusInfinity) : DecimalText(lod, 4, separator);
}

// A value that is not finite is written as null rather than left out, so positions keep their
// meaning: 0.5 followed by NaN still gives two elements.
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
    // A text this short would gain nothing from a cut. With keep at 4, 11 bytes are returned
    // whole, while 12 bytes become 4 + 3 + 4 = 11.
    if (text.size() <= 2 * keep + 3) return std::string(text);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut in front of one would split
    // it.
    const auto continuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    // The head shrinks back to the start of a split character and the tail moves forward past it,
    // so neither part grows beyond keep. With keep at 4, a two-byte character at bytes 3 and 4
    // moves the head's end to 3 and is dropped from the head whole.
    std::size_t head = keep;
    while (head > 0 && continuation(head)) --head;
    std::size_t tail = text.size() - keep;
    while (tail < text.size() && continuation(tail)) ++tail;
    return std::string(text.substr(0, head)) + "..." + std::string(text.substr(tail));
}

}  // namespace

// The separator is kept twice, for the state's own texts and for the session. The curve for zero
// counts is worked out at once, so that the LOD replies have one to read before the first press.
DemoPage::DemoPage(char decimalSeparator) {
    state_.decimalSeparator = decimalSeparator;
    session_.separator = decimalSeparator;
    ZeroCounters(state_);
    lod_ = results::ComputeLodCurve(0, 0);
}

// Turns a theta that does not read into data instead of an exception, and changes nothing on the
// page. The pattern and argument travel with the message so that Reply can put the failure in the
// language current when it is asked.
DemoPage::ReadTheta DemoPage::Read(std::string_view thetaText) const {
    ReadTheta read;
    try {
        read.theta = ParseTheta(thetaText, state_.decimalSeparator);
    } catch (const DemoError& error) {
        read.error = error.message();
        read.pattern = error.pattern();
        read.argument = error.argument();
    }
    return read;
}

// Performs one press and leaves its outcome in last_, which PressReply reads afterwards. Where
// there is no room, the counters and history stay as they were and only the failure is recorded.
// The session is handed the typed text before it is read as a number, so a text that turns out
// unreadable has been handed over too.
const CommandOutcome& DemoPage::Press(std::string_view thetaText, bool clearValues) {
    // Room first: a press that could not be kept must not have simulated,
    // or the counters would describe presses the history lacks.
    bool kept = PressHistory::Fits(state_.counters);
    if (kept) {
        try {
            // Both calls may run out of memory. Reserving comes first, so that if it throws, the
            // session has not yet been given a press that will not happen.
            history_.Reserve();
            session_.AddPress(thetaText, clearValues);
        } catch (const std::bad_alloc&) {
            kept = false;
        }
    }
    if (!kept) {
        last_ = CommandOutcome{};
        last_.error = std::string(window::kPressNotKept);
        errorPattern_ = window::kPressNotKept;
        errorArgument_.clear();
        // Tells PressReply to send nulls for the diagram and history, since there is no new press
        // to show.
        simulated_ = false;
        return last_;
    }
    // During an exercise the hidden theta decides the press and the typed text does not. The
    // hidden one is read with a point as its separator, whatever the page uses.
    if (exercise()) {
        // Checked when the exercise began, so it reads.
        PressRead({ParseTheta(*session_.hiddenTheta, '.'), std::nullopt}, clearValues);
    } else {
        PressRead(Read(thetaText), clearValues);
    }
    return last_;
}

// Simulates with a theta already read and records the press. A quiet call leaves last_, the error
// fields, simulated_ and lod_ alone, but its press still enters the history and both charts. A
// theta that did not read adds no press, and in a quiet call leaves no trace.
void DemoPage::PressRead(const ReadTheta& read, bool clearValues, bool quiet) {
    // Theta is read once, before, and the chart keeps the value the press used.
    if (read.error) {
        if (quiet) return;
        last_ = CommandOutcome{};
        last_.error = read.error;
        errorPattern_ = read.pattern;
        errorArgument_ = read.argument;
        simulated_ = false;
        return;
    }
    const float theta = read.theta;
    bool ldDefined = false;
    if (quiet) {
        // The result says whether chi-square has a value for this press. It decides below whether
        // the history gets a number or nothing.
        ldDefined = SimulateQuietly(state_, theta, clearValues);
        painted_ = true;
    } else {
        last_ = RunSimulateCommand(state_, theta, clearValues);
        errorPattern_ = last_.error.value_or("");
        errorArgument_.clear();
        // Set even when the command reports an error: unlike a theta that did not read, such a
        // press has gone through the simulation and is added to the history, only without a
        // chi-square.
        simulated_ = true;
        painted_ = true;
        ldDefined = !last_.error;
        // A replay's quiet presses skip it: only the last press's curve is shown.
        lod_ = results::ComputeLodCurve(state_.counters.recombinants, state_.counters.nonrecombinants);
    }
    // An exercise's theta stays off the chart and out of the CSV.
    const double shownTheta = exercise() ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(theta);
    // The history must take the press before the next line reads its row back from it.
    history_.Add(state_.counters, ldDefined ? std::optional<float>(state_.ld.chiSquare) : std::nullopt, shownTheta,
                 clearValues);
    const PressStatistics row = history_.ChartRow(history_.size() - 1);
    const double rf[] = {row.rf, shownTheta, results::BandLow(row), results::BandHigh(row)};
    // Each history row is added once to either thinning. ChartSeries depends on this, because it
    // uses the indices they return as row numbers in the history. The NaN that hides an exercise's
    // theta is passed on here as well.
    rfThinning_.Add(rf);
    const double chi = results::ChiSquareOrGap(row);
    chiThinning_.Add(std::span<const double>(&chi, 1));
}

void DemoPage::Reset(char separator) {
    // The language and a power run under way are the page's, not the session's.
    const window::Language language = language_;
    // Taken out before the assignment below, which replaces each member of the page, and put back
    // after it.
    PowerRun power = std::move(power_);
    *this = DemoPage(separator);
    language_ = language;
    power_ = std::move(power);
}

std::string DemoPage::PressReply() const {
    // Only the first `delivered` texts are sent; the remaining places of the array are left out of
    // the reply.
    return Reply(std::vector<std::string>(last_.texts.begin(), last_.texts.begin() + last_.delivered), last_.error,
                 simulated_);
}

// Builds the reply to a press. The texts and the error come from the caller, but the error's
// pattern and argument come from the members, so the error passed in must be the one they were set
// for. Without a diagram the three diagram keys are null and no announcement is sent.
std::string DemoPage::Reply(const std::vector<std::string>& texts, const std::optional<std::string>& error,
                            bool diagram) const {
    std::string out = "{\"texts\":";
    out += JsonStrings(texts);
    out += ",\"error\":";
    if (error) {
        // The stored failure is translated only now, so it follows the page's present language.
        // Shortening comes after that, on the text that will be seen.
        const std::string message = window::ShownFailure(language_, *error, errorPattern_, errorArgument_);
        out += JsonString(ShownPart(ReportedMessage(message), kShownErrorBytes));
    } else {
        out += "null";
    }
    if (!diagram) return out + ",\"alleles\":null,\"rings\":null,\"history\":null}";
    out += ",\"announcement\":" + JsonString(window::PressAnnouncement(std::span<const std::string>(texts), state_.ld.chiSquare,
                                                                  state_.decimalSeparator, language_));

    std::string alleles;
    alleles.reserve(kIndividuals * window::kGlyphsPerBlock);
    for (int k = 0; k < kIndividuals; ++k) {
        const ChromosomePair& pair = state_.pedigree[k].chromosome;
        // Four digits for each individual, in heap order: digit 4 * k + c belongs to individual k.
        // The second chromosome's disease allele of individual 2, for example, is digit 4 * 2 + 2
        // = 10.
        for (const std::int32_t allele : {pair[1].disease, pair[1].marker, pair[2].disease, pair[2].marker}) {
            alleles += allele != 0 ? '1' : '0';
        }
    }
    std::string rings;
    rings.reserve(kTransmissions);
    // The first individual has no mother in the pedigree and so no ring. Digit k - 1 therefore
    // belongs to individual k, the order in which PageDescription lists the ring names.
    for (int k = 1; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        rings += state_.flags.flag(at.g, at.i) == 1 ? '1' : '0';
    }
    // Needs at least one press in the history, or the subtraction would wrap round. Press asks for
    // the diagram only after PressRead has added a row.
    const std::size_t last = history_.size() - 1;
    const PressStatistics row = history_.ChartRow(last);
    out += ",\"alleles\":\"" + alleles + "\",\"rings\":\"" + rings + "\",\"history\":{";
    out += "\"press\":" + JsonNumber(static_cast<double>(row.press));
    out += ",\"rf\":" + JsonNumber(row.rf);
    out += ",\"rfLow\":" + JsonNumber(results::BandLow(row));
    out += ",\"rfHigh\":" + JsonNumber(results::BandHigh(row));
    out += ",\"chi\":" + JsonNumber(results::ChiSquareOrGap(row));
    out += ",\"theta\":" + JsonNumber(history_.Theta(last));
    return out + "}}";
}

std::string DemoPage::DiagramTextReply(bool coverShown) const {
    const window::DiagramView view{state_.pedigree, state_.flags, painted_, coverShown, language_};
    std::vector<std::string> texts;
    std::string exposed;
    // The texts and the digits of `exposed` are filled in the same pass, so position k means the
    // same individual in both.
    for (int k = 0; k < kIndividuals; ++k) {
        texts.push_back(window::IndividualText(view, k));
        exposed += window::IndividualExposed(view, k) ? '1' : '0';
    }
    return "{\"individuals\":" + JsonStrings(texts) + ",\"exposed\":\"" + exposed +
           "\",\"summary\":" + JsonString(window::DiagramSummary(view)) + "}";
}

std::string DemoPage::HistoryTable(std::size_t most) const {
    const auto cell = [this](double value) {
        // A gap in the history becomes an empty cell, so that "nan" is not shown in the table.
        if (std::isnan(value)) return std::string();
        char text[40];
        std::snprintf(text, sizeof text, "%.4f", value);
        std::string out = text;
        std::replace(out.begin(), out.end(), '.', state_.decimalSeparator);
        return out;
    };
    const std::size_t count = history_.size();
    const std::size_t shown = std::min(count, most);
    std::string out = "{\"rows\":[";
    for (std::size_t n = 0; n < shown; ++n) {
        // Rows run from the newest press backwards. With 100 presses and room for 3, the rows are
        // those at indices 99, 98 and 97.
        const std::size_t i = count - 1 - n;
        const PressStatistics row = history_.ChartRow(i);
        if (n > 0) out += ',';
        out += '[';
        out += JsonString(std::to_string(row.press));
        for (const double value : {row.rf, history_.Theta(i), results::BandLow(row), results::BandHigh(row),
                                   results::ChiSquareOrGap(row)}) {
            out += ',';
            out += JsonString(cell(value));
        }
        out += "]";
    }
    out += "],\"note\":";
    // The note is an empty text unless rows were left out; then it gives the number shown and the
    // number in all.
    out += JsonString(shown < count ? window::FillPlaceholders(language_.Translate(window::kHistoryTableCapped),
                                                               {std::to_string(shown), std::to_string(count)})
                                    : std::string());
    return out + "}";
}

// Fills one flat array: the two point counts, five blocks for the first chart (press, rf, theta,
// band low, band high), then two for the second (press, chi-square). With 3 and 2 points that is 2
// + 15 + 4 = 21 numbers, the second chart starting at 17. The array is reused, so the next call
// overwrites what the returned reference shows.
const std::vector<double>& DemoPage::ChartSeries() {
    charts_.clear();
    charts_.resize(2);
    // The drawn presses' values, series after series, worked out again from
    // the history: a few thousand presses at most.
    rfThinning_.Indices(kept_);
    const std::size_t rfPoints = kept_.size();
    charts_[0] = static_cast<double>(rfPoints);
    charts_.resize(2 + 5 * rfPoints);
    for (std::size_t n = 0; n < rfPoints; ++n) {
        const PressStatistics row = history_.ChartRow(kept_[n]);
        const double values[] = {static_cast<double>(row.press), row.rf, history_.Theta(kept_[n]),
                                 results::BandLow(row), results::BandHigh(row)};
        for (std::size_t k = 0; k < 5; ++k) charts_[2 + k * rfPoints + n] = values[k];
    }
    // This replaces the indices in kept_, so the first chart must be finished by now. The two
    // thinnings may keep different presses, which is why each chart has its own press block.
    chiThinning_.Indices(kept_);
    const std::size_t chiPoints = kept_.size();
    charts_[1] = static_cast<double>(chiPoints);
    const std::size_t chiAt = charts_.size();
    charts_.resize(chiAt + 2 * chiPoints);
    for (std::size_t n = 0; n < chiPoints; ++n) {
        const PressStatistics row = history_.ChartRow(kept_[n]);
        charts_[chiAt + n] = static_cast<double>(row.press);
        charts_[chiAt + chiPoints + n] = results::ChiSquareOrGap(row);
    }
    return charts_;
}

// Fills one flat array: the number n of thetas, then four blocks of n holding the thetas, the
// curve, the support line and the maximum. With n = 3 it has 13 numbers and the support line
// starts at 7. The next call overwrites it.
const std::vector<double>& DemoPage::LodChartSeries() {
    // The curve's peak and interval come from lod_, its heights from the counters. The two agree
    // after a press that was not quiet, since that is when PressRead works lod_ out again.
    const std::int64_t r = state_.counters.recombinants, nr = state_.counters.nonrecombinants;
    const results::LodCurve& curve = lod_;
    // The chart draws the maximum and the interval's ends where they are,
    // between the tabulated thetas (which are in order).
    std::vector<double> x = curve.theta;
    for (const double at : {curve.maxTheta, curve.supportLow, curve.supportHigh}) {
        // Inserting at the lower bound keeps the thetas sorted, and a value already there is not
        // doubled. Into 0, 0.1, 0.2 the value 0.15 goes before 0.2, while 0.1 changes nothing.
        const auto place = std::lower_bound(x.begin(), x.end(), at);
        if (place == x.end() || *place != at) x.insert(place, at);
    }
    const std::size_t n = x.size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Everything starts as NaN, so the support line and the maximum are gaps wherever the loop
    // below does not set them.
    lodChart_.assign(1 + 4 * n, nan);
    lodChart_[0] = static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double lod = results::LodAt(r, nr, x[k]);
        lodChart_[1 + k] = x[k];
        // At theta 0 a single recombinant makes the LOD minus infinity, which has no place on the
        // chart and becomes a gap.
        lodChart_[1 + n + k] = std::isinf(lod) ? nan : lod;
        // A level line one LOD below the peak. Both ends of the interval are among the thetas by
        // now, so the inclusive comparison draws it over its full width.
        if (x[k] >= curve.supportLow && x[k] <= curve.supportHigh) lodChart_[1 + 2 * n + k] = curve.maxLod - 1.0;
        // The exact comparison finds its point because this very value was put among the thetas
        // above.
        if (x[k] == curve.maxTheta) lodChart_[1 + 3 * n + k] = curve.maxLod;
    }
    return lodChart_;
}

std::string DemoPage::LodReply(bool withTable) const {
    const results::LodCurve& curve = lod_;
    const char separator = state_.decimalSeparator;

    // The chart's LOD scale: the peak, the LOD 3 line and 10 below the peak
    // (or down to 0 when that is lower), not the steep fall towards theta 0
    // that would flatten the peak to a line once the class has pooled many
    // pedigrees. The tabulated thetas bound the fall closely enough.
    double lowest = 0.0;
    for (const double value : curve.lod) {
        // Minus infinity is passed over, or it would become the bottom of the scale.
        if (std::isfinite(value)) lowest = std::min(lowest, value);
    }
    // The bottom is 10 below the peak but no higher than -1, unless the curve itself does not fall
    // that far. For a curve falling to -40, a peak of 2 gives min(-1, -8) = -8 and a peak of 12
    // gives min(-1, 2) = -1. A curve that stops at -0.5 gives -0.5.
    const double low = std::max(lowest, std::min(-1.0, curve.maxLod - 10.0));
    // The threshold line stays in view under a low peak: with the threshold at 3, a peak of 1.2
    // gives a top of 3.5.
    const double high = std::max(curve.maxLod, kLodThreshold) + 0.5;

    const std::string summary =
        history_.empty()
            ? language_.Translate(window::kLodBeforeFirstPress)
            : window::FillPlaceholders(
                  language_.Translate(window::kLodSummary),
                  {DecimalText(curve.maxLod, 2, separator), DecimalText(curve.maxTheta, 3, separator),
                   DecimalText(curve.supportLow, 3, separator), DecimalText(curve.supportHigh, 3, separator)});
    std::string out;
    // Values meant for the chart go out as JSON numbers, which need a point whatever the page's
    // separator is. Only the texts for people use the separator.
    Append(out, {"{\"pressed\":", history_.empty() ? "false" : "true", ",\"range\":[", JsonNumber(low), ",",
                 JsonNumber(high), "],\"threshold\":", JsonNumber(kLodThreshold), ",\"summary\":", JsonString(summary),
                 ",\"maximum\":{\"theta\":", JsonNumber(curve.maxTheta), ",\"lod\":", JsonNumber(curve.maxLod),
                 "},\"support\":[", JsonNumber(curve.supportLow), ",", JsonNumber(curve.supportHigh), "]"});
    if (withTable) {
        out += ",\"rows\":[";
        for (std::size_t k = 0; k < curve.theta.size(); ++k) {
            // Cells are texts, so minus infinity can appear in words here, where JsonNumber would
            // have written null.
            Append(out, {k > 0 ? ",[" : "[", JsonString(DecimalText(curve.theta[k], 2, separator)), ",",
                         JsonString(LodText(curve.lod[k], separator)), "]"});
        }
        Append(out, {"],\"maximumRow\":[",
                     JsonString(window::FillPlaceholders(language_.Translate(window::kLodTableMaximum),
                                                         {DecimalText(curve.maxTheta, 4, separator)})),
                     ",", JsonString(LodText(curve.maxLod, separator)), "]"});
    }
    out += '}';
    return out;
}

// The table is static, so the span stays valid after the call. It holds the English texts, which
// ElementTextIn translates and fills in.
std::span<const ElementText> ElementTexts() {
    static constexpr ElementText kTexts[] = {
        {"lodHeading", window::kLodHeading},
        {"lodNote", window::kLodNote},
        {"lodChartTitle", window::kLodChartTitle},
        {"lodChartName", window::kLodChartName},
        {"lodThetaAxis", window::kLodThetaAxis},
        {"lodAxis", window::kLodAxis},
        {"lodCurveSeries", window::kLodCurveSeries},
        {"lodThresholdSeries", window::kLodThresholdSeries},
        {"lodSupportSeries", window::kLodSupportSeries},
        {"lodMaximumSeries", window::kLodMaximumSeries},
        {"lodTableSummary", window::kLodTableSummary},
        {"lodTableCaption", window::kLodTableCaption},
        {"savePedigreeSvg", window::kSavePedigreeSvg},
        {"savePedigreePng", window::kSavePedigreePng},
        {"pedigreeFileStem", window::kPedigreeFileStem},
        {"diagramName", window::kDiagramAccessibleName},
        {"rfChartTitle", window::kRfChartTitle},
        {"pressAxis", window::kPressAxis},
        {"rfSeries", window::kRfSeries},
        {"bandLowSeries", window::kBandLowSeries},
        {"bandHighSeries", window::kBandHighSeries},
        {"thetaSeries", window::kThetaSeries},
        {"chiChartTitle", window::kChiChartTitle},
        {"chiSeries", window::kChiSeries},
        {"chiCriticalSeries", window::kChiCriticalSeries},
        {"powerChartTitle", window::kPowerChartTitle},
        {"pedigreesAxis", window::kPedigreesAxis},
        {"shareAxis", window::kShareAxis},
        {"ldDetectedSeries", window::kLdDetectedSeries},
        {"linkageDetectedSeries", window::kLinkageDetectedSeries},
        // The session link's messages, said after a copy.
        {"linkCopied", window::kLinkCopied.data()},
        {"linkNotCopied", window::kLinkNotCopied.data()},
    };
    return kTexts;
}

// The critical value is offered to whichever text is asked for, whether or not that text has a
// place for it.
std::string ElementTextIn(const window::Language& language, const ElementText& text) {
    // Four significant digits, as the page's notes write the critical value.
    return window::FillPlaceholders(language.Translate(text.english), {results::Significant(kChiSquareCritical5, 4)});
}

// Describes what does not depend on a session: names, places and relations of the individuals,
// colours, sizes and the English texts. The lists follow heap order, as the digits in Reply do, so
// the page can match the two by position.
std::string PageDescription() {
    std::vector<std::string> glyphs, rings;
    std::string individuals = "[";
    for (int k = 0; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        const window::Point corner = window::BlockOrigin(at.g, at.i);
        if (k > 0) individuals += ',';
        // Her relations as the pedigree's heap order has them, so that the
        // page moves among them without knowing that order.
        const int last = 1 << at.g;
        const int mother = k > 0 ? MotherOf(k) : -1;
        // In heap order the first half, rounded down, have daughters. Of 7 individuals, 7 / 2 = 3
        // gives 0, 1 and 2 as mothers and leaves 3 to 6 without; -1 stands for no such relation.
        const int daughter = k < kIndividuals / 2 ? DaughtersOf(k).first : -1;
        // Her place among her mother's two daughters; the first individual counts as 1 of 1.
        const int sister = k > 0 ? (DaughtersOf(mother).first == k ? 1 : 2) : 1;
        // Generation g has 1 << g individuals numbered from 1, so the neighbours stop at the ends
        // of the row. In generation 2, number 4 is the last and her "after" is -1.
        Append(individuals, {"{\"g\":", std::to_string(at.g), ",\"i\":", std::to_string(at.i),
                             ",\"left\":", std::to_string(corner.x), ",\"top\":", std::to_string(corner.y),
                             ",\"mother\":", std::to_string(mother), ",\"daughter\":", std::to_string(daughter),
                             ",\"before\":", std::to_string(at.i > 1 ? HeapIndex(at.g, at.i - 1) : -1),
                             ",\"after\":", std::to_string(at.i < last ? HeapIndex(at.g, at.i + 1) : -1),
                             ",\"sister\":", std::to_string(sister), ",\"sisters\":", k > 0 ? "2" : "1", "}"});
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
    out += ",\"alleleColour\":{\"upper\":" + JsonString(window::HexColour(window::AlleleColour(1))) +
           ",\"lower\":" + JsonString(window::HexColour(window::AlleleColour(0))) + "}";
    out += ",\"individuals\":" + individuals + "]";
    out += ",\"blockSize\":" + std::to_string(2 * window::kGlyphSize);
    out += ",\"chiSquareCritical\":" + JsonNumber(kChiSquareCritical5);
    out += ",\"sessionMessages\":{\"copied\":" + JsonString(window::kLinkCopied) +
           ",\"notCopied\":" + JsonString(window::kLinkNotCopied) + "}";
    const window::Rect picture = window::PedigreePictureRect();
    Append(out, {",\"pictureRect\":{\"left\":", std::to_string(picture.left), ",\"top\":", std::to_string(picture.top),
                 ",\"width\":", std::to_string(picture.width), ",\"height\":", std::to_string(picture.height),
                 "},\"faceColour\":", JsonString(window::HexColour(window::kStandardLook.face))});
    // What the module would reply for English (its "elements" and
    // "presentation" the page's first texts), so that a page opening in
    // English starts without asking for it.
    out += ",\"english\":" + PageTexts(window::Language());
    return out + "}";
}

std::string PresentationTexts(const window::Language& language) {
    const auto text = [&](const char* english) { return JsonString(language.Translate(english)); };
    const auto texts = [&](std::span<const char* const> english) {
        std::vector<std::string> translated;
        for (const char* one : english) translated.push_back(language.Translate(one));
        return JsonStrings(translated);
    };
    // The two "capped" texts leave here with their placeholders unfilled, whereas HistoryTable
    // fills in its own counts.
    return "{\"highContrast\":" + text(window::kHighContrastSwitch) +
           ",\"diagramBox\":" + text(window::kDiagramScrollBox) + ",\"showTable\":" + text(window::kShowTable) +
           ",\"historyCaption\":" + text(window::kHistoryTableCaption) +
           ",\"powerCaption\":" + text(window::kPowerTableCaption) +
           ",\"historyCapped\":" + text(window::kHistoryTableCapped) +
           ",\"powerCapped\":" + text(window::kPowerTableCapped) +
           ",\"historyColumns\":" + texts(window::kHistoryColumns) +
           ",\"powerColumns\":" + texts(window::kPowerColumns) + "}";
}

// Returns the first problem found, in the order theta unreadable, theta not a probability, counts
// not whole, too many pedigrees, or nothing when the form can be run.
std::optional<std::string> PowerFormProblem(std::string_view thetaText, char decimalSeparator, double pedigrees,
                                            double replicates, const window::Language& language) {
    float theta = 0;
    try {
        theta = ParseTheta(thetaText, decimalSeparator);
    } catch (const DemoError& error) {
        return ReportedMessage(window::ShownFailure(language, error.message(), error.pattern(), error.argument()));
    }
    if (!IsProbability(theta)) {
        return window::FillPlaceholders(language.Translate(window::kPowerThetaNotProbability), {thetaText});
    }
    // Zero, 2.5 and NaN all fail here. Infinity passes, being equal to its own floor, and is
    // caught by the limit below.
    const auto whole = [](double count) { return count >= 1 && count == std::floor(count); };
    if (!whole(pedigrees) || !whole(replicates)) return language.Translate(window::kPowerCountsNotWhole);
    // Either count beyond the limit is too many whatever the other; below it
    // both fit in 64 bits.
    const auto limit = static_cast<double>(kMaxPedigreesInAll);
    // The order of these tests matters: a double outside the range of a 64-bit integer must not be
    // converted, so the casts are reached only when both counts are within the limit.
    if (pedigrees > limit || replicates > limit ||
        !WithinPedigreeLimit(static_cast<std::int64_t>(pedigrees), static_cast<std::int64_t>(replicates))) {
        const auto count = [](double value) {
            // Below 1e18 a value fits in a 64-bit integer, whose largest is about 9.2e18. Anything
            // larger, infinity included, is written without the conversion.
            return value < 1e18 ? std::to_string(static_cast<std::int64_t>(value)) : results::FullPrecision(value);
        };
        return window::FillPlaceholders(language.Translate(window::kPowerTooMany),
                                        {count(pedigrees), count(replicates), std::to_string(kMaxPedigreesInAll)});
    }
    return std::nullopt;
}

std::string PowerStartReply(PowerRun& run, std::string_view thetaText, char decimalSeparator, double pedigrees,
                            double replicates, int workers, const window::Language& language) {
    std::string reply = "{\"slices\":[";
    for (const auto& [first, series] : run.Start(thetaText, decimalSeparator, pedigrees, replicates, workers)) {
        // Each slice ends in a closing bracket, so the text ends in an opening one only before the
        // first slice.
        if (reply.back() != '[') reply += ',';
        Append(reply, {"[", std::to_string(first), ",", std::to_string(series), "]"});
    }
    // The status is asked for after Start has run, so it speaks of the run just begun or refused.
    return reply + "],\"status\":" + JsonString(run.StatusText(language)) + "}";
}

std::string PowerSliceReply(PowerRun& run, std::span<const double> ld, std::span<const double> linkage,
                            const window::Language& language) {
    // Until Add returns true the reply says only that the run is not done; the status and both
    // curves are read and sent once it does.
    if (!run.Add(ld, linkage)) return "{\"done\":false}";
    return "{\"done\":true,\"status\":" + JsonString(run.StatusText(language)) +
           ",\"ld\":" + JsonArray(run.Shares().ldDetected) + ",\"linkage\":" + JsonArray(run.Shares().linkageDetected) +
           "}";
}

// Computes one slice of a power run, `series` series long and starting after the first
// `firstSeries`. It works from its arguments alone, with no PowerRun, so slices can be computed
// apart from each other.
std::string PowerReply(std::string_view thetaText, char decimalSeparator, std::int64_t pedigrees,
                       std::int64_t firstSeries, std::int64_t series,
                       const std::function<void(std::int64_t, std::int64_t)>& progress) {
    if (const auto problem = PowerFormProblem(thetaText, decimalSeparator, static_cast<double>(pedigrees),
                                              static_cast<double>(series))) {
        return "{\"error\":" + JsonString(*problem) + "}";
    }
    // The check above has already read the same text with the same separator, so this second
    // reading does not throw.
    const float theta = ParseTheta(thetaText, decimalSeparator);
    // The window's random state at start-up, as linkage-batch power starts,
    // carried past the series of the slices before this one: every pedigree
    // takes the same number of draws.
    const std::uint64_t before = static_cast<std::uint64_t>(std::max<std::int64_t>(firstSeries, 0)) *
                                 static_cast<std::uint64_t>(std::max<std::int64_t>(pedigrees, 0)) * kDrawsPerPedigree;
    // Starting as far along as the earlier series would have brought it makes the slice draw what
    // it would in one undivided run. With 200 series before it and 50 pedigrees in each, it skips
    // the draws of 10,000 pedigrees. Negative counts were raised to 0 above, since cast to
    // unsigned they would become enormous jumps.
    RandomSource random{Jump(before).Apply(RandomSource{}.state)};
    const PowerCounts curve = CountPower(theta, pedigrees, series, random, progress);
    return "{\"pedigrees\":" + std::to_string(pedigrees) + ",\"series\":" + std::to_string(series) +
           ",\"ld\":" + JsonArray(curve.ldDetected) + ",\"linkage\":" + JsonArray(curve.linkageDetected) + "}";
}

}  // namespace linkage::web
