// One run of the page's "How many pedigrees?" form, from its fields to its
// chart: the fields judged, the series cut among the page's workers, the
// slices' counts added up into shares, and the status line worded. The page
// only forwards what its workers report and shows what this says.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "power.h"
#include "translation.h"

namespace linkage::web {

class PowerRun {
public:
    /// Series `firstSeries` to `firstSeries + series - 1`, for one worker.
    struct Slice {
        std::int64_t firstSeries = 0;
        std::int64_t series = 0;
        bool operator==(const Slice&) const = default;
    };

    /// Starts a run of `replicates` series of `pedigrees` with theta read
    /// with `decimalSeparator`, in place of any run under way. The series
    /// cut into slices of consecutive series, as even as whole series allow,
    /// one per worker of `workers` (at least one, at most one per series).
    /// Fields PowerFormProblem refuses give no slices, and the status says
    /// why. Cannot fail.
    std::vector<Slice> Start(std::string_view thetaText, char decimalSeparator, double pedigrees, double replicates,
                             int workers);

    /// Adds one slice's counts, ld[n-1] and linkage[n-1] as PowerReply gives
    /// them. True when it was the run's last slice: the status is then Done
    /// and Shares() the run's curve. False, and nothing added, when no run is
    /// under way or the counts are not one per pedigree.
    bool Add(std::span<const double> ld, std::span<const double> linkage);

    /// Ends the run under way as cancelled; nothing without one.
    void Cancel();
    /// Ends the run under way, or the one just done, as failed, `detail`
    /// what went wrong in the browser's words (may be empty); nothing
    /// otherwise.
    void Fail(std::string_view detail);
    /// Ends the run under way with `message`, what a worker's module refused,
    /// shown as it is; nothing without one.
    void Refuse(std::string_view message);

    bool Running() const { return state_ == State::Running; }

    /// The status line in `language`: empty before the first run, then the
    /// refused fields' problem or PowerStatusText of where the run stands.
    /// Cannot fail.
    std::string StatusText(const window::Language& language) const;

    /// The latest finished run's shares: PowerShares of its slices' summed
    /// counts, the one division the program makes when it runs every series
    /// itself. Empty curves before a run is done.
    const PowerCurve& Shares() const { return shares_; }

private:
    enum class State { None, Refused, Running, Cancelled, Done, Failed, Said };
    void End(State state, std::string_view detail);

    State state_ = State::None;
    std::string thetaText_;      // the refused fields, to word their problem again
    char separator_ = '.';
    double pedigrees_ = 0, replicates_ = 0;
    std::string detail_;         // Failed's or Said's words
    std::size_t slicesLeft_ = 0;
    PowerCounts counts_;
    PowerCurve shares_;
};

}  // namespace linkage::web
