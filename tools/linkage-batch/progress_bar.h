// A progress bar for long runs, drawn on standard error only when a person
// is watching it there.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace linkage::batch {

class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    /// Draws on `terminal` only when `enabled` (standard error is a terminal
    /// that can erase a line) and only once `delay` has passed since
    /// construction, so short runs and redirected output never see it. The
    /// line stays shorter than `columns`, the terminal's width, so that it
    /// never wraps: the bar shrinks, then goes, leaving the figures. `now` is
    /// the clock, replaceable for tests. While drawn, the bar is noted for
    /// the signal handlers (NoteProgressLine), which erase it.
    ProgressBar(std::ostream& terminal, bool enabled, std::function<Clock::time_point()> now = Clock::now,
                Clock::duration delay = std::chrono::seconds(1), int columns = 80);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    /// Reports that `done` of `total` units of work are finished; redraws at
    /// most ten times a second. Cheap when disabled. Cannot fail.
    void Update(std::int64_t done, std::int64_t total);

    /// Erases the bar if it is drawn, leaving the line empty, so that other
    /// output to the same terminal starts on a clean line; the next Update
    /// draws it again. Cannot fail; also done on destruction.
    void Erase();

private:
    std::ostream& terminal_;
    bool enabled_;
    std::function<Clock::time_point()> now_;
    Clock::time_point start_;
    Clock::duration delay_;
    Clock::time_point lastDraw_{};
    int columns_;
    bool drawn_ = false;
};

}  // namespace linkage::batch
