/*
 * Carries a power run through its states: Start judges the fields and cuts the series into slices,
 * Add sums each slice's counts, and the last slice turns the sums into shares. The count of slices
 * left decides which is last, so Add has to be called once per slice, in whatever order they
 * finish. Cancel, Fail and Refuse share End, and StatusText words the current state on request, so
 * the same state can be worded again in another language.
 */
#include "power_run.h"

#include <algorithm>

#include "demo_page.h"

namespace linkage::web {

std::vector<PowerRun::Slice> PowerRun::Start(std::string_view thetaText, char decimalSeparator, double pedigrees,
                                             double replicates, int workers) {
    thetaText_ = std::string(thetaText);
    separator_ = decimalSeparator;
    pedigrees_ = pedigrees;
    replicates_ = replicates;
    detail_.clear();
    slicesLeft_ = 0;
    if (PowerFormProblem(thetaText, decimalSeparator, pedigrees, replicates)) {
        state_ = State::Refused;
        return {};
    }
    // Checked: both are whole numbers from 1 to kMaxPedigreesInAll.
    const auto series = static_cast<std::int64_t>(replicates);
    // Zero or fewer workers still give one slice, and there are never more slices than series, so
    // no slice is empty.
    const std::int64_t count = std::clamp<std::int64_t>(workers, 1, series);
    std::vector<Slice> slices;
    for (std::int64_t i = 0, first = 0; i < count; ++i) {
        // The remainder is spread one each over the first slices: 10 series for 4 workers give 3,
        // 3, 2 and 2, starting at 0, 3, 6 and 8.
        const std::int64_t mine = series / count + (i < series % count ? 1 : 0);
        slices.push_back({first, mine});
        first += mine;
    }
    const auto size = static_cast<std::size_t>(pedigrees);
    // Zeroes one count per number of pedigrees, dropping an earlier run's sums; Add checks its
    // input against this size.
    counts_.ldDetected.assign(size, 0.0);
    counts_.linkageDetected.assign(size, 0.0);
    slicesLeft_ = slices.size();
    state_ = State::Running;
    return slices;
}

bool PowerRun::Add(std::span<const double> ld, std::span<const double> linkage) {
    const std::size_t size = counts_.ldDetected.size();
    if (state_ != State::Running || ld.size() != size || linkage.size() != size) return false;
    // Whole numbers below 2^53: the sums are exact whichever slice comes first.
    for (std::size_t n = 0; n < size; ++n) {
        counts_.ldDetected[n] += ld[n];
        counts_.linkageDetected[n] += linkage[n];
    }
    if (--slicesLeft_ > 0) return false;
    shares_ = PowerShares(counts_, static_cast<std::int64_t>(replicates_));
    state_ = State::Done;
    return true;
}

void PowerRun::End(State state, std::string_view detail) {
    // A run whose chart could not be drawn fails after its last slice.
    if (state_ != State::Running && state_ != State::Done) return;
    state_ = state;
    detail_ = std::string(detail);
    slicesLeft_ = 0;
}

void PowerRun::Cancel() { End(State::Cancelled, {}); }
void PowerRun::Fail(std::string_view detail) { End(State::Failed, detail); }
void PowerRun::Refuse(std::string_view message) { End(State::Said, message); }

std::string PowerRun::StatusText(const window::Language& language) const {
    const auto classes = static_cast<std::int64_t>(replicates_);
    const auto pedigrees = static_cast<std::int64_t>(pedigrees_);
    switch (state_) {
        case State::None: return {};
        case State::Refused:
            return PowerFormProblem(thetaText_, separator_, pedigrees_, replicates_, language).value_or("");
        case State::Running: return PowerStatusText(language, PowerStatus::Running, {}, classes, pedigrees);
        case State::Cancelled: return PowerStatusText(language, PowerStatus::Cancelled, {}, classes, pedigrees);
        case State::Done: return PowerStatusText(language, PowerStatus::Done, {}, classes, pedigrees);
        case State::Failed: return PowerStatusText(language, PowerStatus::Failed, detail_, classes, pedigrees);
        case State::Said: return detail_;
    }
    return {};
}

}  // namespace linkage::web
