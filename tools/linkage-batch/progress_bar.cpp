#include "progress_bar.h"

#include <ostream>
#include <string>

namespace linkage::batch {
namespace {

constexpr int kBarWidth = 40;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

ProgressBar::ProgressBar(std::ostream& terminal, bool enabled, std::function<Clock::time_point()> now,
                         Clock::duration delay)
    : terminal_(terminal), enabled_(enabled), now_(std::move(now)), start_(now_()), delay_(delay) {}

ProgressBar::~ProgressBar() { Erase(); }

void ProgressBar::Update(std::int64_t done, std::int64_t total) {
    if (!enabled_ || total <= 0) return;
    const Clock::time_point now = now_();
    if (now - start_ < delay_) return;
    if (drawn_ && now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;
    drawn_ = true;

    const double share = static_cast<double>(done) / static_cast<double>(total);
    const int filled = static_cast<int>(share * kBarWidth);
    std::string line = "\r[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
    line += "] " + std::to_string(static_cast<int>(share * 100)) + "%  " + std::to_string(done) + " / " +
            std::to_string(total);
    terminal_ << line << std::flush;
}

void ProgressBar::Erase() {
    if (!drawn_) return;
    drawn_ = false;
    terminal_ << "\r\033[K" << std::flush;  // back to the line's start, erase to its end
}

}  // namespace linkage::batch
