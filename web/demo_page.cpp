#include "demo_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <span>

#include "demo_error.h"
#include "meiosis.h"
#include "number_text.h"
#include "pedigree_layout.h"
#include "plot_data.h"
#include "power.h"
#include "random_source.h"
#include "run_table.h"
#include "session_texts.h"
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
    std::size_t head = keep;
    while (head > 0 && continuation(head)) --head;
    std::size_t tail = text.size() - keep;
    while (tail < text.size() && continuation(tail)) ++tail;
    return std::string(text.substr(0, head)) + "..." + std::string(text.substr(tail));
}

/// The shortest text, '.' as separator, that reads back as `value` in
/// single precision: 0.2f is "0.2", not its double's 17 digits.
std::string ShortestSingle(float value) {
    char text[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value || digits >= 9) return text;
    }
}

}  // namespace

DemoPage::DemoPage(char decimalSeparator) {
    state_.decimalSeparator = decimalSeparator;
    ZeroCounters(state_);
}

DemoPage::ReadTheta DemoPage::Read(std::string_view thetaText) const {
    ReadTheta read;
    try {
        read.theta = ParseTheta(thetaText, state_.decimalSeparator);
    } catch (const DemoError& error) {
        read.error = error.message();
    }
    return read;
}

const CommandOutcome& DemoPage::Press(std::string_view thetaText, bool clearValues) {
    session_.AddPress(thetaText, clearValues);
    if (exercise()) {
        // Checked when the exercise began, so it reads.
        PressRead({ParseTheta(*session_.hiddenTheta, '.'), std::nullopt}, clearValues);
    } else {
        PressRead(Read(thetaText), clearValues);
    }
    return last_;
}

void DemoPage::PressRead(const ReadTheta& read, bool clearValues) {
    // Theta is read once, before, and the chart keeps the value the press used.
    if (read.error) {
        last_ = CommandOutcome{};
        last_.error = read.error;
        simulated_ = false;
        return;
    }
    const float theta = read.theta;
    last_ = RunSimulateCommand(state_, theta, clearValues);
    simulated_ = true;
    rows_.push_back(ComputePressStatistics(presses() + 1, state_.counters, state_.ld, !last_.error));
    results::AddRunRow(series_, rows_.back());
    // An exercise's theta stays off the chart and out of the CSV.
    thetas_.push_back(exercise() ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(theta));
    clears_.push_back(clearValues ? 1 : 0);
    const std::size_t last = thetas_.size() - 1;
    const double rf[] = {series_.rf[last], thetas_[last], series_.rfLow[last], series_.rfHigh[last]};
    rfThinning_.Add(rf);
    chiThinning_.Add(std::span<const double>(&series_.chiSquare[last], 1));
}

std::string DemoPage::Replay(std::string_view fragment) {
    const auto refused = [](std::string_view message) {
        return "{\"problem\":" + JsonString(message) +
               ",\"reply\":null,\"theta\":null,\"clearValues\":false,\"ancestorsHidden\":false,\"exercise\":false}";
    };
    DecodedLink decoded = DecodeSessionLink(fragment);
    if (decoded.problem) {
        switch (*decoded.problem) {
        case LinkProblem::TooLong:
            return refused(window::FillPlaceholders(window::kLinkTooLong, {std::to_string(kMaxLinkCharacters)}));
        case LinkProblem::TooManyPresses:
            return refused(window::FillPlaceholders(window::kLinkTooManyPresses, {std::to_string(kMaxLinkPresses)}));
        case LinkProblem::Malformed:
            return refused(window::kLinkMalformed);
        }
    }
    SessionLink& link = *decoded.session;
    if (link.hiddenTheta) {
        ReadTheta hidden;
        try {
            hidden.theta = ParseTheta(*link.hiddenTheta, '.');
        } catch (const DemoError&) {
            hidden.error = "";
        }
        if (hidden.error || !IsProbability(hidden.theta)) return refused(window::kLinkBadHiddenTheta);
    }
    const char separator = state_.decimalSeparator;
    std::vector<std::string> windowTexts;
    try {
        if (link.separator) state_.decimalSeparator = *link.separator;
        session_.hiddenTheta = link.hiddenTheta;
        std::vector<ReadTheta> read;
        if (link.hiddenTheta) {
            read.push_back({ParseTheta(*link.hiddenTheta, '.'), std::nullopt});
        } else {
            for (const std::string& text : link.texts) read.push_back(Read(text));
        }
        // What the window shows after the presses: each text as the last press
        // that got as far as it left it (a failed theta leaves all eight, a
        // failed LD test the chi-square).
        std::vector<std::string> shown;
        for (const PressRun& run : link.runs) {
            for (std::int64_t n = 0; n < run.count; ++n) {
                PressRead(read[run.text], run.clearValues);
                const auto delivered = static_cast<std::size_t>(last_.delivered);
                if (shown.size() < delivered) shown.resize(delivered);
                std::copy(last_.texts.begin(), last_.texts.begin() + last_.delivered, shown.begin());
            }
        }
        session_ = std::move(link);
        windowTexts = std::move(shown);
    } catch (const std::bad_alloc&) {
        *this = DemoPage(separator);
        return refused(window::kLinkOutOfMemory);
    }
    std::string out = "{\"problem\":null,\"reply\":";
    // No error box: the session opens as its window stood, the box closed.
    out += session_.runs.empty() ? std::string("null") : Reply(windowTexts, std::nullopt, !rows_.empty());
    const bool pressed = !session_.runs.empty() && !exercise();
    out += ",\"theta\":" + (pressed ? JsonString(session_.Text(session_.runs.back())) : std::string("null"));
    out += ",\"clearValues\":" + std::string(!session_.runs.empty() && session_.runs.back().clearValues ? "true" : "false");
    out += ",\"ancestorsHidden\":" + std::string(session_.ancestorsHidden ? "true" : "false");
    out += ",\"exercise\":" + std::string(exercise() ? "true" : "false");
    return out + "}";
}

std::string DemoPage::FragmentReply() const {
    SessionLink link = session_;
    link.separator = state_.decimalSeparator;
    const std::optional<std::string> fragment = EncodeSessionLink(link);
    if (!fragment) {
        return "{\"fragment\":null,\"problem\":" +
               JsonString(window::FillPlaceholders(window::kSessionTooLongForLink, {std::to_string(kMaxLinkCharacters)})) +
               "}";
    }
    return "{\"fragment\":" + JsonString(*fragment) + ",\"problem\":null}";
}

std::string DemoPage::ExerciseLinkReply(std::string_view thetaText) const {
    const auto problem = [](std::string_view message) {
        return "{\"fragment\":null,\"error\":" + JsonString(message) + "}";
    };
    const ReadTheta read = Read(thetaText);
    if (read.error || !IsProbability(read.theta)) return problem(window::kExerciseThetaProblem);
    SessionLink link;
    std::string hidden(thetaText);
    std::replace(hidden.begin(), hidden.end(), state_.decimalSeparator, '.');
    link.hiddenTheta = hidden;
    const std::optional<std::string> fragment = EncodeSessionLink(link);
    if (!fragment) return problem(window::kExerciseThetaTooLong);
    return "{\"fragment\":" + JsonString(*fragment) + ",\"error\":null}";
}

std::string DemoPage::CheckReply(std::string_view estimateText) const {
    const auto problem = [](std::string_view message) {
        return "{\"error\":" + JsonString(message) +
               ",\"text\":null,\"inside\":false,\"theta\":null,\"rf\":null,\"low\":null,\"high\":null,"
               "\"transmissions\":null,\"estimate\":null}";
    };
    const ReadTheta estimate = Read(estimateText);
    if (estimate.error) return problem(window::kEstimateProblem);
    if (!exercise() || rows_.empty()) return problem(window::kCheckBeforePress);
    const PressStatistics& row = rows_.back();
    const std::size_t last = rows_.size() - 1;
    const double value = static_cast<double>(estimate.theta);
    const double low = series_.rfLow[last];
    const double high = series_.rfHigh[last];
    const bool inside = low <= value && value <= high;
    const auto shown = [this](std::string text) {
        std::replace(text.begin(), text.end(), '.', state_.decimalSeparator);
        return text;
    };
    const std::int64_t transmissions = row.recombinants + row.nonrecombinants;
    const std::string text = window::FillPlaceholders(
        inside ? window::kCheckInside : window::kCheckOutside,
        {shown(*session_.hiddenTheta), shown(results::Fixed(row.rf, 4)), shown(results::Fixed(low, 4)),
         shown(results::Fixed(high, 4)), std::to_string(transmissions), shown(results::Significant(value, 6))});
    std::string out = "{\"error\":null,\"text\":" + JsonString(text);
    out += ",\"inside\":" + std::string(inside ? "true" : "false");
    out += ",\"theta\":" + JsonNumber(static_cast<double>(ParseTheta(*session_.hiddenTheta, '.')));
    out += ",\"rf\":" + JsonNumber(row.rf) + ",\"low\":" + JsonNumber(low) + ",\"high\":" + JsonNumber(high);
    out += ",\"transmissions\":" + std::to_string(transmissions) + ",\"estimate\":" + JsonNumber(value);
    return out + "}";
}

std::string DemoPage::PressReply() const {
    return Reply(std::vector<std::string>(last_.texts.begin(), last_.texts.begin() + last_.delivered), last_.error,
                 simulated_);
}

std::string DemoPage::Reply(const std::vector<std::string>& texts, const std::optional<std::string>& error,
                            bool diagram) const {
    std::string out = "{\"texts\":";
    out += JsonStrings(texts);
    out += ",\"error\":";
    out += error ? JsonString(ShownPart(ReportedMessage(*error), kShownErrorBytes)) : std::string("null");
    if (!diagram) return out + ",\"alleles\":null,\"rings\":null,\"history\":null}";

    std::string alleles;
    alleles.reserve(kIndividuals * window::kGlyphsPerBlock);
    for (int k = 0; k < kIndividuals; ++k) {
        const ChromosomePair& pair = state_.pedigree[k].chromosome;
        for (const std::int32_t allele : {pair[1].disease, pair[1].marker, pair[2].disease, pair[2].marker}) {
            alleles += allele != 0 ? '1' : '0';
        }
    }
    std::string rings;
    rings.reserve(kTransmissions);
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

std::string DemoPage::HistoryCsv() const {
    std::vector<std::string> names = results::RunColumnNames();
    names.insert(names.end(), {"theta", "clear_values"});
    std::string out = results::CsvLine(names) + '\n';
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        std::vector<std::string> fields = results::RunCsvFields(rows_[i]);
        fields.push_back(std::isfinite(thetas_[i]) ? ShortestSingle(static_cast<float>(thetas_[i])) : std::string());
        fields.push_back(clears_[i] != 0 ? "1" : "0");
        out += results::CsvLine(fields) + '\n';
    }
    return out;
}

std::string DemoPage::HistorySeries() const {
    return "{\"press\":" + JsonArray(series_.press) + ",\"rf\":" + JsonArray(series_.rf) +
           ",\"rfLow\":" + JsonArray(series_.rfLow) + ",\"rfHigh\":" + JsonArray(series_.rfHigh) +
           ",\"chi\":" + JsonArray(series_.chiSquare) + ",\"theta\":" + JsonArray(thetas_) + "}";
}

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
    out += ",\"alleleColour\":{\"upper\":" + JsonString(window::HexColour(window::AlleleColour(1))) +
           ",\"lower\":" + JsonString(window::HexColour(window::AlleleColour(0))) + "}";
    out += ",\"chiSquareCritical\":" + JsonNumber(kChiSquareCritical5);
    out += ",\"sessionMessages\":{\"copied\":" + JsonString(window::kLinkCopied) +
           ",\"notCopied\":" + JsonString(window::kLinkNotCopied) + "}";
    return out + "}";
}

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
    const auto whole = [](double count) { return count >= 1 && count == std::floor(count); };
    if (!whole(pedigrees) || !whole(replicates)) return std::string("N and R must be whole numbers of at least 1.");
    // Either count beyond the limit is too many whatever the other; below it
    // both fit in 64 bits.
    const auto limit = static_cast<double>(kMaxPedigreesInAll);
    if (pedigrees > limit || replicates > limit ||
        !WithinPedigreeLimit(static_cast<std::int64_t>(pedigrees), static_cast<std::int64_t>(replicates))) {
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

std::string PowerReply(std::string_view thetaText, char decimalSeparator, std::int64_t pedigrees,
                       std::int64_t firstSeries, std::int64_t series,
                       const std::function<void(std::int64_t, std::int64_t)>& progress) {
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
    RandomSource random{Jump(before).Apply(RandomSource{}.state)};
    PowerCurve curve = RunPower(theta, pedigrees, series, random, progress);
    // RunPower gives shares c / k; c / k * k is within c * 2^-52 of the whole
    // number c, so rounding gives the count back exactly.
    const double k = static_cast<double>(std::max<std::int64_t>(series, 0));
    for (std::vector<double>* shares : {&curve.ldDetected, &curve.linkageDetected}) {
        for (double& share : *shares) share = std::nearbyint(share * k);
    }
    return "{\"pedigrees\":" + std::to_string(pedigrees) + ",\"series\":" + std::to_string(series) +
           ",\"ld\":" + JsonArray(curve.ldDetected) + ",\"linkage\":" + JsonArray(curve.linkageDetected) + "}";
}

}  // namespace linkage::web
