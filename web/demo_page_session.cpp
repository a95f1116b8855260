// What a page does once per link, form or download rather than per press:
// reopening a session from its link, writing the link, the teacher's form,
// the student's check and the history's CSV. Apart from demo_page.cpp so
// that the web build can compile it for size.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "demo_error.h"
#include "demo_page.h"
#include "haplotype_table.h"
#include "marked_text.h"
#include "number_text.h"
#include "power.h"
#include "run_table.h"
#include "session_texts.h"
#include "table_output.h"

namespace linkage::web {

namespace {

/// Text that reads back as `value`; "null" for NaN, which JSON lacks.
std::string JsonNumber(double value) { return std::isfinite(value) ? results::FullPrecision(value) : "null"; }

/// The shortest text, '.' as separator, that the program reads back as
/// `value`: 0.2f is "0.2", not its double's 17 digits. Read with the
/// program's own ParseTheta, as the theta box would read it (the C
/// library's strtof would bring its own long double arithmetic into the
/// page's module).
std::string ShortestSingle(float value) {
    for (int digits = 1;; ++digits) {
        const std::string text = results::Significant(static_cast<double>(value), digits);
        if (digits >= 9) return text;
        try {
            if (ParseTheta(text, '.') == value) return text;
        } catch (const DemoError&) {
            // Never for a finite float's digits; the next length will do.
        }
    }
}

}  // namespace

std::string DemoPage::Replay(std::string_view fragment) {
    const auto refused = [](std::string_view message) {
        return "{\"problem\":" + JsonString(message) +
               ",\"reply\":null,\"theta\":null,\"clearValues\":false,\"ancestorsHidden\":false,\"exercise\":false}";
    };
    DecodedLink decoded = DecodeSessionLink(fragment);
    if (decoded.problem) {
        switch (*decoded.problem) {
        case LinkProblem::TooLong:
            return refused(window::FillPlaceholders(language_.Translate(window::kLinkTooLong),
                                                    {std::to_string(kMaxLinkCharacters)}));
        case LinkProblem::TooManyPresses:
            return refused(window::FillPlaceholders(language_.Translate(window::kLinkTooManyPresses),
                                                    {std::to_string(kMaxLinkPresses)}));
        case LinkProblem::Malformed: return refused(language_.Translate(window::kLinkMalformed));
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
        if (hidden.error || !IsProbability(hidden.theta))
            return refused(language_.Translate(window::kLinkBadHiddenTheta));
    }
    const char separator = state_.decimalSeparator;
    std::vector<std::string> windowTexts;
    try {
        if (link.separator) state_.decimalSeparator = *link.separator;
        session_.hiddenTheta = link.hiddenTheta;
        // The history's room at once: growing it press by press copied it
        // over and over, most of a long replay's time. A session too large
        // for memory fails here, before any press.
        const auto presses = static_cast<std::size_t>(link.Presses());
        for (std::vector<double>* series :
             {&series_.press, &series_.rf, &series_.rfLow, &series_.rfHigh, &series_.chiSquare, &thetas_}) {
            series->reserve(presses);
        }
        rows_.reserve(presses);
        clears_.reserve(presses);
        std::vector<ReadTheta> read;
        if (link.hiddenTheta) {
            read.push_back({ParseTheta(*link.hiddenTheta, '.'), std::nullopt});
        } else {
            for (const std::string& text : link.texts) read.push_back(Read(text));
        }
        // Only the last press that reads its theta is pressed with its texts:
        // the window shows them, and a failed text after it changes nothing.
        // The rest are pressed quietly, their texts never shown.
        std::size_t lastRun = link.runs.size();
        for (std::size_t r = link.runs.size(); r-- > 0;) {
            if (!read[link.runs[r].text].error) {
                lastRun = r;
                break;
            }
        }
        bool chiShown = false;  // whether an earlier press's LD test succeeded
        for (std::size_t r = 0; r < link.runs.size(); ++r) {
            const PressRun& run = link.runs[r];
            const std::int64_t quiet = r == lastRun ? run.count - 1 : run.count;
            for (std::int64_t n = 0; n < quiet; ++n) {
                PressRead(read[run.text], run.clearValues, true);
                chiShown = chiShown || (!read[run.text].error && rows_.back().chiSquare.has_value());
            }
            if (r == lastRun) PressRead(read[run.text], run.clearValues);
        }
        // The window keeps the chi-square of the last press whose LD test
        // succeeded when the last press's failed.
        if (lastRun < link.runs.size()) {
            windowTexts.assign(last_.texts.begin(), last_.texts.begin() + last_.delivered);
            if (windowTexts.size() == kResultTexts - 1 && chiShown) {
                windowTexts.push_back(ChiSquareText(state_.ld, state_.decimalSeparator));
            }
        }
        session_ = std::move(link);
        session_.separator = state_.decimalSeparator;
    } catch (const std::bad_alloc&) {
        *this = DemoPage(separator);
        return refused(language_.Translate(window::kLinkOutOfMemory));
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
    const std::optional<std::string> fragment = EncodeSessionLink(session_);
    if (!fragment) {
        return "{\"fragment\":null,\"problem\":" +
               JsonString(window::FillPlaceholders(language_.Translate(window::kSessionTooLongForLink),
                                                   {std::to_string(kMaxLinkCharacters)})) +
               "}";
    }
    return "{\"fragment\":" + JsonString(*fragment) + ",\"problem\":null}";
}

std::string DemoPage::ExerciseLinkReply(std::string_view thetaText) const {
    const auto problem = [](std::string_view message) {
        return "{\"fragment\":null,\"error\":" + JsonString(message) + "}";
    };
    const ReadTheta read = Read(thetaText);
    if (read.error || !IsProbability(read.theta)) return problem(language_.Translate(window::kExerciseThetaProblem));
    SessionLink link;
    std::string hidden(thetaText);
    std::replace(hidden.begin(), hidden.end(), state_.decimalSeparator, '.');
    link.hiddenTheta = hidden;
    const std::optional<std::string> fragment = EncodeSessionLink(link);
    if (!fragment) return problem(language_.Translate(window::kExerciseThetaTooLong));
    return "{\"fragment\":" + JsonString(*fragment) + ",\"error\":null}";
}

std::string DemoPage::CheckReply(std::string_view estimateText) const {
    const auto problem = [](std::string_view message) {
        return "{\"error\":" + JsonString(message) +
               ",\"text\":null,\"inside\":false,\"theta\":null,\"rf\":null,\"low\":null,\"high\":null,"
               "\"transmissions\":null,\"estimate\":null}";
    };
    const ReadTheta estimate = Read(estimateText);
    if (estimate.error) return problem(language_.Translate(window::kEstimateProblem));
    if (!exercise() || rows_.empty()) return problem(language_.Translate(window::kCheckBeforePress));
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

}  // namespace linkage::web
