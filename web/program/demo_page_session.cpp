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

namespace {

/// Replay's reply for a link it refuses: a fresh page and why.
std::string Refused(std::string_view message) {
    return "{\"problem\":" + JsonString(message) +
           ",\"reply\":null,\"theta\":null,\"clearValues\":false,\"ancestorsHidden\":false,\"exercise\":false}";
}

}  // namespace

std::string DemoPage::Replay(std::string_view fragment) {
    if (const std::optional<std::string> problem = StartReplay(fragment)) return Refused(*problem);
    ContinueReplay(std::numeric_limits<std::int64_t>::max());
    return FinishReplay();
}

std::string DemoPage::BeginReplay(std::string_view fragment) {
    const std::optional<std::string> problem = StartReplay(fragment);
    if (problem) return "{\"problem\":" + JsonString(*problem) + ",\"presses\":0}";
    return "{\"problem\":null,\"presses\":" + std::to_string(replay_->total) + "}";
}

std::optional<std::string> DemoPage::StartReplay(std::string_view fragment) {
    replay_.reset();
    const auto refused = [](std::string message) { return std::optional<std::string>(std::move(message)); };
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
    const char own = state_.decimalSeparator;
    try {
        ReplayState replay;
        replay.separator = own;
        if (link.separator) state_.decimalSeparator = *link.separator;
        session_.hiddenTheta = link.hiddenTheta;
        if (link.hiddenTheta) {
            replay.read.push_back({ParseTheta(*link.hiddenTheta, '.'), std::nullopt});
        } else {
            for (const std::string& text : link.texts) replay.read.push_back(Read(text));
        }
        // Only the last press that reads its theta is pressed with its texts:
        // the window shows them, and a failed text after it changes nothing.
        // The rest are pressed quietly, their texts never shown.
        replay.lastRun = link.runs.size();
        for (std::size_t r = link.runs.size(); r-- > 0;) {
            if (!replay.read[link.runs[r].text].error) {
                replay.lastRun = r;
                break;
            }
        }
        replay.total = link.Presses();
        replay.link = std::move(link);
        replay_ = std::move(replay);
    } catch (const std::bad_alloc&) {
        replay_.reset();
        Reset(own);
        return refused(language_.Translate(window::kLinkOutOfMemory));
    }
    return std::nullopt;
}

std::int64_t DemoPage::ContinueReplay(std::int64_t most) {
    if (!replay_) return -1;
    ReplayState& replay = *replay_;
    if (replay.outOfMemory) return -1;
    const std::vector<PressRun>& runs = replay.link.runs;
    try {
        for (std::int64_t pressed = 0; pressed < most && replay.run < runs.size(); ++pressed) {
            const PressRun& run = runs[replay.run];
            const ReadTheta& read = replay.read[run.text];
            const bool shown = replay.run == replay.lastRun && replay.inRun == run.count - 1;
            if (!read.error) {
                // A replayed press is kept as a typed one is, or not at all.
                if (!PressHistory::Fits(state_.counters)) throw std::bad_alloc();
                history_.Reserve();
            }
            PressRead(read, run.clearValues, !shown);
            if (!shown) replay.chiShown = replay.chiShown || (!read.error && history_.ChartRow(history_.size() - 1).chiSquare);
            ++replay.done;
            if (++replay.inRun == run.count) {
                ++replay.run;
                replay.inRun = 0;
            }
        }
    } catch (const std::bad_alloc&) {
        replay.outOfMemory = true;
        return -1;
    }
    return replay.done;
}

void DemoPage::CancelReplay() {
    const char separator = replay_ ? replay_->separator : state_.decimalSeparator;
    replay_.reset();
    Reset(separator);
}

std::string DemoPage::ReplayProgressText() const {
    if (!replay_) return {};
    return window::FillPlaceholders(language_.Translate(window::kLinkReplaying),
                                    {std::to_string(replay_->done), std::to_string(replay_->total)});
}

std::string DemoPage::FinishReplay() {
    if (!replay_) return Refused(language_.Translate(window::kLinkMalformed));
    if (replay_->outOfMemory || replay_->done < replay_->total) {
        const bool outOfMemory = replay_->outOfMemory;
        CancelReplay();
        return Refused(language_.Translate(outOfMemory ? window::kLinkOutOfMemory : window::kLinkReplayCancelled));
    }
    ReplayState replay = std::move(*replay_);
    replay_.reset();
    std::vector<std::string> windowTexts;
    try {
        // The window keeps the chi-square of the last press whose LD test
        // succeeded when the last press's failed.
        if (replay.lastRun < replay.link.runs.size()) {
            windowTexts.assign(last_.texts.begin(), last_.texts.begin() + last_.delivered);
            if (windowTexts.size() == kResultTexts - 1 && replay.chiShown) {
                windowTexts.push_back(ChiSquareText(state_.ld, state_.decimalSeparator));
            }
        }
        session_ = std::move(replay.link);
        session_.separator = state_.decimalSeparator;
    } catch (const std::bad_alloc&) {
        Reset(replay.separator);
        return Refused(language_.Translate(window::kLinkOutOfMemory));
    }
    std::string out = "{\"problem\":null,\"reply\":";
    // No error box: the session opens as its window stood, the box closed.
    out += session_.runs.empty() ? std::string("null") : Reply(windowTexts, std::nullopt, !history_.empty());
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

std::string DemoPage::ExerciseLinkReply(std::string_view thetaText, std::uint64_t salt) const {
    const auto problem = [](std::string_view message) {
        return "{\"fragment\":null,\"error\":" + JsonString(message) + "}";
    };
    const ReadTheta read = Read(thetaText);
    if (read.error || !IsProbability(read.theta)) return problem(language_.Translate(window::kExerciseThetaProblem));
    SessionLink link;
    std::string hidden(thetaText);
    std::replace(hidden.begin(), hidden.end(), state_.decimalSeparator, '.');
    link.hiddenTheta = hidden;
    link.salt = salt % kExerciseSalts;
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
    if (!exercise() || history_.empty()) return problem(language_.Translate(window::kCheckBeforePress));
    const PressStatistics row = history_.ChartRow(history_.size() - 1);
    const double value = static_cast<double>(estimate.theta);
    const double low = results::BandLow(row);
    const double high = results::BandHigh(row);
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

std::string DemoPage::HistoryCsv(std::size_t first, std::size_t count) const {
    std::string out;
    if (first == 0) {
        std::vector<std::string> names = results::RunColumnNames();
        names.insert(names.end(), {"theta", "clear_values"});
        out = results::CsvLine(names) + '\n';
    }
    // A session has a few thetas, pressed in long runs: each one's text is
    // found once per run rather than once per press.
    double lastTheta = std::numeric_limits<double>::quiet_NaN();
    std::string thetaText;
    const std::size_t end = first + std::min(count, history_.size() - std::min(first, history_.size()));
    for (std::size_t i = first; i < end; ++i) {
        std::vector<std::string> fields = results::RunCsvFields(history_.Row(i));
        const double theta = history_.Theta(i);
        if (!std::isfinite(theta)) {
            thetaText.clear();
        } else if (theta != lastTheta) {
            thetaText = ShortestSingle(static_cast<float>(theta));
        }
        lastTheta = theta;
        fields.push_back(thetaText);
        fields.push_back(history_.ClearValues(i) ? "1" : "0");
        out += results::CsvLine(fields) + '\n';
    }
    return out;
}

}  // namespace linkage::web
