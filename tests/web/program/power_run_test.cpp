/*
 * Tests a power run that is split among background workers. Start checks the form and cuts the
 * series into slices, PowerReply computes the counts of one slice, and PowerSliceReply adds them
 * to the PowerRun until the last slice completes it. The outcome must equal a run in one piece,
 * whatever the number of workers or the order in which they finish. The remaining tests follow the
 * status through cancelling, failing and refusal, and check the reply that starts the workers.
 */
#include "power_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "demo_page.h"
#include "power.h"

namespace {

using linkage::web::PowerRun;
namespace w = linkage::window;

// Reads one flat array of numbers from a reply. The offset of 4 covers the two quotes, the colon
// and the bracket around the name. A reply without that array, such as an error, gives an empty
// vector.
std::vector<double> JsonNumbers(const std::string& reply, const std::string& name) {
    const std::size_t open = reply.find("\"" + name + "\":[");
    if (open == std::string::npos) return {};
    std::istringstream in(reply.substr(open + name.size() + 4, reply.find(']', open) - open - name.size() - 4));
    std::vector<double> numbers;
    for (std::string item; std::getline(in, item, ',');) numbers.push_back(std::stod(item));
    return numbers;
}

// The series are cut among the workers as evenly as whole series allow,
// never more slices than series, never none for a run that may start.
TEST(PowerRun, CutsTheSeriesAmongTheWorkers) {
    // A slice is its first series and its number of series. What does not divide evenly goes to
    // the first slices: 20 among 3 gives 7, 7 and 6. Two series keep just two of eight workers
    // busy, and zero workers still give one slice.
    const struct {
        double replicates;
        int workers;
        std::vector<PowerRun::Slice> slices;
    } cases[] = {
        {20, 1, {{0, 20}}},
        {20, 3, {{0, 7}, {7, 7}, {14, 6}}},
        {2, 8, {{0, 1}, {1, 1}}},
        {5, 0, {{0, 5}}},
        {10, 4, {{0, 3}, {3, 3}, {6, 2}, {8, 2}}},
    };
    for (const auto& c : cases) {
        PowerRun run;
        EXPECT_EQ(run.Start("0.05", '.', 3, c.replicates, c.workers), c.slices) << c.replicates << " " << c.workers;
        EXPECT_TRUE(run.Running());
    }
}

// The page's workers each run a slice of the series; their counts, added
// up in whatever order they arrive and divided once by R, must be the shares
// of the run in one piece, bit for bit.
TEST(PowerRun, SlicesAddUpToTheWholeRun) {
    constexpr std::int64_t kPedigrees = 30, kSeries = 20;
    linkage::RandomSource random;
    // Theta is given in single precision, as the text "0.05" is read, or the two runs would not
    // simulate the same thing.
    const linkage::PowerCurve whole = linkage::RunPower(0.05f, kPedigrees, kSeries, random, {});
    for (const int workers : {1, 2, 3, 7}) {
        PowerRun run;
        std::vector<PowerRun::Slice> slices = run.Start("0.05", '.', kPedigrees, kSeries, workers);
        ASSERT_EQ(slices.size(), static_cast<std::size_t>(workers));
        std::reverse(slices.begin(), slices.end());  // the last worker done first
        std::vector<std::string> statuses;
        for (const auto& [first, series] : slices) {
            int calls = 0;
            // The slice gets its first series number, so it can reproduce exactly the series that
            // the whole run has at that place.
            const std::string reply = linkage::web::PowerReply("0.05", '.', kPedigrees, first, series,
                                                               [&calls](std::int64_t, std::int64_t) { ++calls; });
            EXPECT_GE(calls, 1);
            const std::string added = linkage::web::PowerSliceReply(run, JsonNumbers(reply, "ld"),
                                                                    JsonNumbers(reply, "linkage"), {});
            // Keeps the reply up to the shares. Unfinished replies have none, so find returns npos
            // and they are kept whole.
            statuses.push_back(added.substr(0, added.find(",\"ld\"")));
        }
        EXPECT_EQ(statuses.back(), R"({"done":true,"status":"Done: 20 classes of up to 30 pedigrees.")");
        statuses.pop_back();
        // Just the last slice to arrive may report the run as done; each earlier one must say that
        // it is not.
        EXPECT_EQ(statuses, std::vector<std::string>(slices.size() - 1, R"({"done":false})"));
        // Compared without tolerance: whole counts add up exactly in doubles, whereas adding
        // shares already divided by 20 could round differently for each split.
        EXPECT_EQ(run.Shares().ldDetected, whole.ldDetected) << workers << " workers";
        EXPECT_EQ(run.Shares().linkageDetected, whole.linkageDetected) << workers << " workers";
    }
    // Enough detections that the sums test something.
    EXPECT_GT(whole.ldDetected.back(), 0.0);
    EXPECT_GT(whole.linkageDetected.back(), 0.0);
    EXPECT_EQ(linkage::web::PowerReply("0.05x", '.', 3, 0, 20, {}),
              R"({"error":"'0.05x' is not a valid floating point value."})");
}

// Where a run stands after what its workers and the page report, and the
// status line that says so, in English and again in German.
TEST(PowerRun, StatusFollowsWhatHappens) {
    using Step = std::function<void(PowerRun&)>;
    // A run of up to 3 pedigrees expects three counts per slice, so one fits and two is too short.
    const std::vector<double> one = {1, 0, 1}, two = {1, 1};
    // Two workers give two slices, so in the cases below the second valid add completes the run.
    const Step start = [](PowerRun& run) { run.Start("0.2", '.', 3, 40, 2); };
    const Step add = [&one](PowerRun& run) { run.Add(one, one); };
    const Step cancel = [](PowerRun& run) { run.Cancel(); };
    // Each case replays its steps on a new run. Counts of the wrong length must not pass for the
    // missing slice, so that run stays running. Slices that arrive after Cancel must not revive
    // it, yet a failure after the last slice still replaces the Done status.
    const struct {
        const char* what;
        std::vector<Step> steps;
        bool running;
        const char* english;
        const char* german;
    } cases[] = {
        {"nothing yet", {}, false, "", ""},
        {"refused", {[](PowerRun& run) { run.Start("x", '.', 3, 40, 2); }}, false,
         "'x' is not a valid floating point value.", "'x' ist kein gültiger Gleitkommawert."},
        {"too many", {[](PowerRun& run) { run.Start("0.2", '.', 100000, 101, 2); }}, false,
         "N 100000 x R 101 is too many (at most 10000000 pedigrees in all).", nullptr},
        {"started", {start}, true, "Running…", "Berechnung läuft…"},
        {"one slice of two", {start, add}, true, "Running…", nullptr},
        {"counts of the wrong length", {start, add, [&two](PowerRun& run) { run.Add(two, two); }}, true, "Running…",
         nullptr},
        {"done", {start, add, add}, false, "Done: 40 classes of up to 3 pedigrees.",
         "Fertig: 40 Klassen mit bis zu 3 Stammbäumen."},
        {"cancelled", {start, add, cancel}, false, "Cancelled.", nullptr},
        {"a slice after Cancel", {start, cancel, add, add}, false, "Cancelled.", nullptr},
        {"Cancel with no run", {cancel}, false, "", nullptr},
        {"failed", {start, [](PowerRun& run) { run.Fail("out of memory"); }}, false,
         "The power run failed: out of memory.", nullptr},
        {"failed, no words", {start, [](PowerRun& run) { run.Fail(""); }}, false,
         "The power run failed: the browser could not run the computation in the background.", nullptr},
        {"chart failed after the last slice", {start, add, add, [](PowerRun& run) { run.Fail("no canvas"); }}, false,
         "The power run failed: no canvas.", nullptr},
        {"refused by a worker", {start, [](PowerRun& run) { run.Refuse("as the worker said"); }}, false,
         "as the worker said", "as the worker said"},
    };
    for (const auto& c : cases) {
        PowerRun run;
        for (const Step& step : c.steps) step(run);
        EXPECT_EQ(run.Running(), c.running) << c.what;
        // An empty language argument gives the English texts.
        EXPECT_EQ(run.StatusText({}), c.english) << c.what;
        if (c.german != nullptr) {
            EXPECT_EQ(run.StatusText(w::LanguageFor("de")), c.german) << c.what;
        }
    }
}

// The start's reply names the slices and the status; a refused start none.
TEST(PowerRun, StartReply) {
    // Five series among two workers become 3 from series 0 and 2 from series 3. The same run is
    // then started again with a bad theta, and no slice of the first start may remain in the
    // reply.
    PowerRun run;
    EXPECT_EQ(linkage::web::PowerStartReply(run, "0.2", '.', 3, 5, 2, {}),
              R"({"slices":[[0,3],[3,2]],"status":"Running…"})");
    EXPECT_EQ(linkage::web::PowerStartReply(run, "5", '.', 3, 5, 2, {}),
              R"({"slices":[],"status":"theta '5' is not a probability: the power run needs a theta from 0 to 1."})");
}

}  // namespace
