#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "batch_main.h"
#include "progress_bar.h"

namespace linkage::batch {
namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct FakeClock {
    ProgressBar::Clock::time_point now{};
    std::function<ProgressBar::Clock::time_point()> Function() {
        return [this] { return now; };
    }
};

TEST(ProgressBar, ShowsOnlyOnATerminalAfterTheDelay) {
    for (const bool terminal : {false, true}) {
        FakeClock clock;
        std::ostringstream err;
        ProgressBar bar(err, terminal, clock.Function(), 1s);
        clock.now += 900ms;
        bar.Update(10, 100);
        EXPECT_EQ(err.str(), "") << "short work shows no bar";
        clock.now += 200ms;
        bar.Update(25, 100);
        if (!terminal) {
            bar.Erase();
            EXPECT_EQ(err.str(), "") << "nothing of the bar outside a terminal";
            continue;
        }
        EXPECT_NE(err.str().find("25%"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("25 / 100"), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find('\n'), std::string::npos) << "the bar redraws one line";
        clock.now += 1s;
        bar.Update(100, 100);
        EXPECT_NE(err.str().find("100%"), std::string::npos) << err.str();
        bar.Erase();
        const std::string text = err.str();
        EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K") << "the bar is erased at the end";
        // Erased for other output, it comes back at the next report.
        clock.now += 10ms;
        bar.Update(100, 100);
        EXPECT_GT(err.str().size(), text.size());
        EXPECT_EQ(err.str().substr(text.size(), 2), "\r[");
    }
}

// The whole program, on a clock that moves a second at every reading, so
// that each report comes after the delay: at a terminal the bar shows at the
// reports (one every 1024 presses) between the rows and is erased at the
// end; into a file there is nothing of it, and the rows are the same.
TEST(ProgressBar, TheProgramShowsItOnlyAtATerminal) {
    const std::vector<std::string> args = {"run", "--theta", "0.2", "--pedigrees", "5000", "--every", "1000"};
    struct Outcome {
        int exitCode;
        std::string out, err;
    };
    const auto run = [&args](bool errIsTerminal) {
        FakeClock clock;
        std::istringstream in;
        std::ostringstream out, err;
        const int exitCode = RunBatch(args, in, out, err, errIsTerminal, 80, [&clock] { return clock.now += 1s; });
        return Outcome{exitCode, out.str(), err.str()};
    };
    const Outcome shown = run(true);
    const Outcome toFile = run(false);

    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(toFile.err, "");
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.out, toFile.out);
    EXPECT_EQ(std::count(toFile.out.begin(), toFile.out.end(), '\n'), 6) << toFile.out;  // header and five rows
    for (const char* report : {"] 20%  1024 / 5000", "] 81%  4096 / 5000"})
        EXPECT_NE(shown.err.find(report), std::string::npos) << report << " in " << shown.err;
    ASSERT_GE(shown.err.size(), 4u);
    EXPECT_EQ(shown.err.substr(shown.err.size() - 4), "\r\033[K") << "the bar should be erased at the end";
}

// The line stays within the terminal's width, short of its last column, so
// that it never wraps; the bar narrows, then gives way to the figures, then
// to the percentage alone.
TEST(ProgressBar, FitsTheTerminalsWidth) {
    const struct {
        int columns;
        const char* line;
    } cases[] = {
        {80, "\r[##########                              ] 25%  2500000 / 10000000"},
        {40, "\r[###          ] 25%  2500000 / 10000000"},
        {37, "\r[##        ] 25%  2500000 / 10000000"},
        {36, "\r25%  2500000 / 10000000"},
        {24, "\r25%  2500000 / 10000000"},
        {23, "\r[####            ] 25%"},
        {12, "\r25%"},
        {4, "\r25%"},
        {3, ""},
        {0, ""},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        std::ostringstream err;
        ProgressBar bar(err, true, clock.Function(), 1s, c.columns);
        clock.now += 2s;
        bar.Update(2'500'000, 10'000'000);
        EXPECT_EQ(err.str(), c.line) << c.columns << " columns";
    }
}

TEST(ProgressBar, EraseWithoutBarWritesNothing) {
    FakeClock clock;
    std::ostringstream err;
    {
        ProgressBar bar(err, true, clock.Function(), 1s);
        bar.Update(99, 100);
    }
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace linkage::batch
