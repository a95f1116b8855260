#include "progress_bar.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "signal_cleanup.h"

namespace linkage::batch {
namespace {

constexpr std::size_t kBarWidth = 40;
constexpr std::size_t kMinBarWidth = 10;  // a narrower bar shows nothing the percentage does not
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

ProgressBar::ProgressBar(std::ostream& terminal, bool enabled, std::function<Clock::time_point()> now,
                         Clock::duration delay, int columns)
    : terminal_(terminal), enabled_(enabled), now_(std::move(now)), start_(now_()), delay_(delay), columns_(columns) {}

ProgressBar::~ProgressBar() { Erase(); }

void ProgressBar::Update(std::int64_t done, std::int64_t total) {
    if (!enabled_ || total <= 0) return;
    const Clock::time_point now = now_();
    if (now - start_ < delay_) return;
    if (drawn_ && now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;

    const double share = static_cast<double>(done) / static_cast<double>(total);
    const std::string percent = std::to_string(static_cast<int>(share * 100)) + "%";
    std::string figures = percent + "  " + std::to_string(done) + " / " + std::to_string(total);
    // Writing into the last column makes some terminals wrap at once, and a
    // wrapped bar is redrawn one line lower each time.
    const std::size_t room = columns_ > 1 ? static_cast<std::size_t>(columns_ - 1) : 0;
    if (figures.size() > room) figures = percent;
    if (figures.size() > room) return;
    const std::size_t barWidth =
        std::min<std::size_t>(kBarWidth, room - figures.size() >= 3 + kMinBarWidth ? room - figures.size() - 3 : 0);
    std::string line = "\r";
    if (barWidth > 0) {
        const auto filled = static_cast<std::size_t>(share * static_cast<double>(barWidth));
        line += '[';
        line.append(filled, '#');
        line.append(barWidth - filled, ' ');
        line += "] ";
    }
    line += figures;
    drawn_ = true;
    files::NoteProgressLine(true);
    terminal_ << line << std::flush;
}

void ProgressBar::Erase() {
    if (!drawn_) return;
    drawn_ = false;
    terminal_ << "\r\033[K" << std::flush;  // back to the line's start, erase to its end
    files::NoteProgressLine(false);
}

}  // namespace linkage::batch
