/*
 * Presses the simulate command repeatedly on one state and checks the texts, the errors and the
 * state it leaves. Each press reads theta, simulates a pedigree from the state's random source,
 * adds to or restarts the counters, and then runs the LD test. The random source and the counters
 * live in DemoState, so what a press shows depends on all the presses before it. Theta given as
 * text, theta given as a value, the quiet form and the observer form are held to the same worked
 * sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "failing_press.h"
#include "haplotype_table.h"
#include "simulate_command.h"
#include "worked_examples.h"

namespace linkage {
namespace {

using Texts = std::vector<std::string>;

// One press of the command: theta as typed, and whether the counters restart (ticked) or pool with
// the earlier presses.
struct Press {
    const char* theta;
    bool clear;
};

// Texts delivered by each press from start-up, and the error if any.
std::vector<Texts> RunPresses(std::initializer_list<Press> presses, char separator = '.') {
    DemoState state;
    state.decimalSeparator = separator;
    ZeroCounters(state);
    std::vector<Texts> out;
    for (const Press& p : presses) {
        const CommandOutcome outcome = RunSimulateCommand(state, p.theta, p.clear);
        // Only the first delivered entries belong to this press. An error is appended after them,
        // so a press that fails on theta yields just the error line.
        Texts texts(outcome.texts.begin(), outcome.texts.begin() + outcome.delivered);
        if (outcome.error) texts.push_back("error: " + *outcome.error);
        out.push_back(texts);
    }
    return out;
}

Texts Of(const reference::ResultTexts& texts) { return Texts(texts.begin(), texts.end()); }
// Texts of a first press at theta 0.2: 10 and 52 transmissions, RF = 0.16, the table 10, 2, 11, 9
// and Chi = 2.67.
const Texts kFirst = Of(reference::kFirstTexts);
const Texts kSecondPooled = Of(reference::kSecondPooledTexts);
const Texts kSecondCleared = Of(reference::kSecondClearedTexts);

TEST(SimulateCommand, WorkedSequences) {
    struct Case {
        std::initializer_list<Press> presses;
        Texts last;
    };
    // Sums show whether a press pooled. After three unticked presses 29 + 157 = 186 = 3 x 62 and
    // 35 + 12 + 26 + 23 = 96 = 3 x 32, while a tick on the second of three leaves 19 + 105 = 124,
    // two pedigrees. The press lists are braced in place so that their backing arrays live as long
    // as this table; lists returned from a helper would dangle.
    const Case cases[] = {
        {{{"0.2", false}}, kFirst},
        {{{"0.2", true}}, kFirst},
        {{{"0.2", false}, {"0.2", false}}, kSecondPooled},
        {{{"0.2", false}, {"0.2", true}}, kSecondCleared},
        {{{"0.2", false}, {"0.2", false}, {"0.2", false}},
         {"29", "157", "RF = 0.16", "35", "12", "26", "23", "Chi = 4.75"}},
        {{{"0.2", false}, {"0.2", true}, {"0.2", false}}, {"19", "105", "RF = 0.15"}},
        {{{"0.2", false}, {"0.2", false}, {"0.2", false}, {"0.2", false}}, {"46", "202", "RF = 0.19"}},
        {{{"0", false}}, {"0", "62", "RF = 0.00", "11", "1", "13", "7", "Chi = 2.84"}},
        {{{"1", false}}, {"62", "0", "RF = 1.00"}},
        {{{".", false}}, {"0", "62", "RF = 0.00"}},
        {{{"-0.1", false}}, {"0", "62", "RF = 0.00"}},
        {{{"5.", false}}, {"62", "0", "RF = 1.00"}},
        {{{"0.5", false}, {"0.5", true}}, {"36", "26"}},
        {{{" 0.2", false}}, kFirst},
        {{{"0.2 ", false}}, kFirst},
        {{{"2e-1", false}}, kFirst},
        {{{"0.20", false}}, kFirst},
    };
    for (const Case& c : cases) {
        const Texts last = RunPresses(c.presses).back();
        // Some cases list only the first few texts, so just those are compared. Taking the smaller
        // size keeps the range inside the delivered texts, and a press that delivers too few then
        // fails the comparison.
        const Texts prefix(last.begin(), last.begin() + static_cast<long>(std::min(last.size(), c.last.size())));
        EXPECT_EQ(prefix, c.last) << "after " << c.presses.size() << " presses of '" << c.presses.begin()->theta << "'";
    }
}

TEST(SimulateCommand, ThetaFailuresChangeNothing) {
    struct Case {
        const char* text;
        char separator;
        const char* error;
    };
    // A single ends near 3.4e38 and an extended near 1.2e4932. So 1e39 and 1E600 are readable
    // numbers that overflow a single, while 1E6000 is beyond both and is reported as not a valid
    // value.
    const Case cases[] = {
        {"abc", '.', "error: 'abc' is not a valid floating point value"},
        {"", '.', "error: '' is not a valid floating point value"},
        {"0.2", ',', "error: '0.2' is not a valid floating point value"},
        {"0,2", '.', "error: '0,2' is not a valid floating point value"},
        {"1e39", '.', "error: Floating point overflow"},
        {"1E600", '.', "error: Floating point overflow"},
        {"1E6000", '.', "error: '1E6000' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        const std::string good = c.separator == ',' ? "0,2" : "0.2";
        // The good press follows on the same state, so it shows the first-press texts only if the
        // failed one left the random source and the counters alone.
        const auto out = RunPresses({{c.text, false}, {good.c_str(), false}}, c.separator);
        EXPECT_EQ(out[0], Texts{c.error}) << c.text;
        Texts first = kFirst;
        // Entries 2 and 7 are the only texts with a decimal separator; the others are whole
        // counts.
        if (c.separator == ',') first[2] = "RF = 0,16";
        if (c.separator == ',') first[7] = "Chi = 2,67";
        EXPECT_EQ(out[1], first) << "the failed press must take no draw: " << c.text;
    }
}

TEST(SimulateCommand, ThetaFailureLeavesStateUntouched) {
    DemoState state;
    RunSimulateCommand(state, "0.2", false);
    const DemoState before = state;
    // The bad press is ticked, so a clear carried out before theta is read would show in the
    // counters.
    RunSimulateCommand(state, "x", true);
    EXPECT_EQ(state.random.state, before.random.state);
    EXPECT_EQ(state.flags.rows, before.flags.rows);
    EXPECT_EQ(state.counters.recombinants, before.counters.recombinants);
    EXPECT_EQ(state.counters.countDM, before.counters.countDM);
    EXPECT_EQ(state.ld.chiSquare, before.ld.chiSquare);
}

// The first press from start-up whose own table (cleared) has an empty row
// or column: what the failure keeps and what it changes.
TEST(SimulateCommand, LdFailureDeliversSevenTextsAndKeepsChiSquare) {
    const auto failing = reference::FirstFailingPress("0.5");
    ASSERT_TRUE(failing) << "no press with an empty row or column found";
    // Starts just before the failing press. An empty row or column makes an expected count 0 with
    // 0 observed, and its chi-square term becomes 0 / 0.
    DemoState state = failing->before;
    const float previousChi = state.ld.chiSquare;
    const std::uint32_t entry = state.random.state;
    const CommandOutcome outcome = RunSimulateCommand(state, "0.5", true);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, "Invalid floating point operation");
    // All the texts but the last, the chi-square. The draws, the counters and the table total have
    // already changed by then; only the old chi-square stays.
    EXPECT_EQ(outcome.delivered, 7);
    EXPECT_EQ(state.ld.chiSquare, previousChi);
    EXPECT_NE(state.random.state, entry);
    // The press is ticked, so the total is one pedigree's last generation.
    EXPECT_EQ(state.ld.total, 32);
    const auto& c = state.counters;
    EXPECT_TRUE(c.countDM + c.countDm == 0 || c.countdM + c.countdm == 0 || c.countDM + c.countdM == 0 ||
                c.countDm + c.countdm == 0);
    // The next press works normally.
    EXPECT_FALSE(RunSimulateCommand(state, "0.2", false).error.has_value());
}

// A quiet press leaves the state exactly as a press with texts, through
// ticks, thetas 0 and 1 and the LD test's failure (the first failing press
// at 0.7, ticked), and tells whether the LD test succeeded.
TEST(SimulateCommand, QuietPressesLeaveTheSameState) {
    const auto failing = reference::FirstFailingPress("0.7");
    ASSERT_TRUE(failing);
    DemoState loud;
    ZeroCounters(loud);
    DemoState quiet = loud;
    // Exact equality is meant here, floats included; a NaN chi-square on either side would count
    // as a difference.
    const auto same = [](const DemoState& a, const DemoState& b) {
        return a.random.state == b.random.state && a.flags.rows == b.flags.rows &&
               a.counters.recombinants == b.counters.recombinants &&
               a.counters.nonrecombinants == b.counters.nonrecombinants && a.counters.countDM == b.counters.countDM &&
               a.counters.countDm == b.counters.countDm && a.counters.countdM == b.counters.countdM &&
               a.counters.countdm == b.counters.countdm && a.ld.total == b.ld.total &&
               a.ld.chiSquare == b.ld.chiSquare && a.ld.expectedDM == b.ld.expectedDM;
    };
    int failures = 0;
    for (std::int64_t n = 1; n <= failing->number + 3; ++n) {
        // Theta may vary before the failing press because a pedigree takes 248 draws at any theta,
        // so the random source still arrives where the failure was found. From that press on theta
        // is 0.7, and the three presses after it check that both states recover alike.
        const float theta = n > failing->number - 1 ? 0.7f : n % 5 == 0 ? 1.0f : n % 7 == 0 ? 0.0f : 0.7f;
        // The failing table is that of a single pedigree, so the tick must be on there; pooled
        // counts could fill the empty row or column.
        const bool clear = n >= failing->number - 1 || n % 3 == 0;
        const CommandOutcome outcome = RunSimulateCommand(loud, theta, clear);
        const bool succeeded = SimulateQuietly(quiet, theta, clear);
        EXPECT_EQ(succeeded, !outcome.error) << n;
        failures += succeeded ? 0 : 1;
        ASSERT_TRUE(same(loud, quiet)) << "press " << n;
        // A failed press delivers no text 7, so there is nothing to compare it with.
        if (succeeded) { EXPECT_EQ(ChiSquareText(quiet.ld, '.'), outcome.texts[7]) << n; }
    }
    EXPECT_GE(failures, 1);
}

TEST(SimulateCommand, ObserverSeesTheSequence) {
    // Logs each callback as a string, so one comparison checks the order as well as the content:
    // rings hidden, pedigree handed over, then texts 0 to 7.
    struct Recorder : CommandObserver {
        std::vector<std::string> events;
        void HideAllRings() override { events.push_back("hide"); }
        void PedigreeSimulated(const Pedigree& p, const RecombinationFlags&) override {
            // Looks at the founder's first chromosome during the callback, which shows that the
            // pedigree is already filled in when the observer receives it.
            events.push_back(p[0].chromosome[1].disease == 1 ? "painted" : "painted-wrong");
        }
        void Deliver(ResultText which, const std::string& text) override {
            events.push_back(std::to_string(static_cast<int>(which)) + ":" + text);
        }
    } recorder;
    DemoState state;
    SimulateCommand(state, "0.2", false, recorder);
    const std::vector<std::string> expected = {"hide", "painted", "0:10", "1:52", "2:RF = 0.16",
                                               "3:10", "4:2",     "5:11", "6:9",  "7:Chi = 2.67"};
    EXPECT_EQ(recorder.events, expected);
}

// A caller that reads theta once and passes the value (the command-line
// tool, the power curves) gets the worked texts press by press, and the same
// LD failure, from values written out rather than read by ParseTheta.
TEST(SimulateCommand, ThetaValueGivesTheWorkedTexts) {
    struct Case {
        float theta;
        std::initializer_list<bool> clears;
        Texts last;
    };
    // Values outside 0 to 1 act as the nearer end: -0.1 gives no recombinants and 5 gives 62.
    const Case cases[] = {
        {0.2f, {false}, kFirst},
        {0.2f, {false, false}, kSecondPooled},
        {0.2f, {false, true}, kSecondCleared},
        {0.2f, {false, false, false}, {"29", "157", "RF = 0.16", "35", "12", "26", "23", "Chi = 4.75"}},
        {0.2f, {false, true, false}, {"19", "105", "RF = 0.15"}},
        {0.0f, {false}, {"0", "62", "RF = 0.00", "11", "1", "13", "7", "Chi = 2.84"}},
        {-0.0f, {false}, {"0", "62", "RF = 0.00"}},
        {-0.1f, {false}, {"0", "62", "RF = 0.00"}},
        {1.0f, {false}, {"62", "0", "RF = 1.00"}},
        {5.0f, {false}, {"62", "0", "RF = 1.00"}},
        {0.5f, {false, true}, {"36", "26"}},
    };
    for (const Case& c : cases) {
        DemoState state;
        ZeroCounters(state);
        CommandOutcome outcome;
        // Each press overwrites the outcome, so the checks below see the last press only.
        for (const bool clear : c.clears) outcome = RunSimulateCommand(state, c.theta, clear);
        const Texts last(outcome.texts.begin(),
                         outcome.texts.begin() + std::min<long>(outcome.delivered, static_cast<long>(c.last.size())));
        EXPECT_EQ(last, c.last) << "after " << c.clears.size() << " presses at " << c.theta;
        EXPECT_FALSE(outcome.error) << c.theta;
    }

    const auto failing = reference::FirstFailingPress("0.5");
    ASSERT_TRUE(failing) << "no press with an empty row or column found";
    DemoState state = failing->before;
    const float previousChi = state.ld.chiSquare;
    const CommandOutcome outcome = RunSimulateCommand(state, 0.5f, true);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, "Invalid floating point operation");
    EXPECT_EQ(outcome.delivered, 7);
    EXPECT_EQ(state.ld.chiSquare, previousChi);
}

TEST(SimulateCommand, CountersStartAtZeroAndPoolSums) {
    DemoState state;
    // Nonzero values make the zeroing visible: were they kept, the sums below would be 320 and 180
    // instead of 310 and 160.
    state.counters = {5, 5, 5, 5, 5, 5};
    ZeroCounters(state);
    for (int n = 1; n <= 5; ++n) RunSimulateCommand(state, "0.3", false);
    const auto& c = state.counters;
    EXPECT_EQ(c.recombinants + c.nonrecombinants, 62 * 5);
    EXPECT_EQ(c.countDM + c.countDm + c.countdM + c.countdm, 32 * 5);
}

}  // namespace
}  // namespace linkage
