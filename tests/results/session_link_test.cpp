#include "session_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "demo_page.h"
#include "failing_press.h"
#include "meiosis.h"
#include "pedigree_text.h"

namespace {

using linkage::web::DecodeSessionLink;
using linkage::web::DemoPage;
using linkage::web::EncodeSessionLink;
using linkage::web::LinkProblem;
using linkage::web::ObscureTheta;
using linkage::web::RevealTheta;
using linkage::web::SessionLink;

SessionLink Pressed(const std::vector<std::pair<std::string, bool>>& presses) {
    SessionLink link;
    for (const auto& [text, tick] : presses) link.AddPress(text, tick);
    return link;
}

TEST(SessionLink, EverySessionReadsBackAsItWasWritten) {
    std::vector<SessionLink> sessions;
    sessions.push_back({});
    sessions.push_back(Pressed({{"0.2", false}, {"0.2", false}, {"0.2", true}, {"0,05", false}, {"0.2", false}}));
    // Texts a user may type: empty, markup, separators of the link itself,
    // percent signs, UTF-8, a NUL byte.
    sessions.push_back(Pressed({{"", false},
                                {"<b>0.2</b>", true},
                                {"a&p=0n5,t=.%", false},
                                {"\xC3\xA9 0.2", true},
                                {std::string("0.\0" "2", 4), false},
                                {"", false}}));
    SessionLink covered = Pressed({{"1e-50", true}});
    covered.separator = ',';
    covered.ancestorsHidden = true;
    sessions.push_back(covered);
    SessionLink exercise;
    exercise.hiddenTheta = "0.3";
    exercise.AddPress("ignored", false);
    exercise.AddPress("also ignored", false);
    exercise.AddPress("", true);
    sessions.push_back(exercise);
    for (const SessionLink& session : sessions) {
        const std::optional<std::string> text = EncodeSessionLink(session);
        ASSERT_TRUE(text);
        const auto decoded = DecodeSessionLink("#" + *text);
        ASSERT_TRUE(decoded.session) << *text;
        EXPECT_EQ(*decoded.session, session) << *text;
        EXPECT_EQ(EncodeSessionLink(*decoded.session), text);
    }
    EXPECT_EQ(exercise.runs.size(), 2u);
    EXPECT_EQ(exercise.Presses(), 3);
}

TEST(SessionLink, RunsOfOnePressCostAFewCharacters) {
    SessionLink link;
    link.separator = '.';
    for (int n = 0; n < 10000; ++n) link.AddPress("0.2", false);
    EXPECT_EQ(EncodeSessionLink(link), "v1&d=.&t=0.2&p=0n10000");
    // Alternating ticks: one run per press, a few characters each.
    SessionLink alternating;
    for (int n = 0; n < 1000; ++n) alternating.AddPress("0.2", n % 2 == 1);
    EXPECT_LE(EncodeSessionLink(alternating)->size(), 12u + 3u * 1000u);
    // A session beyond the limit is not written, rather than cut.
    EXPECT_FALSE(EncodeSessionLink(alternating, 100));
    // One text, plain or escaped, up to the limit exactly: "v1&t=" and
    // "&p=0n" take ten characters of the hundred.
    const std::pair<std::string, bool> texts[] = {
        {std::string(90, 'a'), true}, {std::string(91, 'a'), false}, {std::string(10'000'000, 'a'), false},
        {std::string(30, '<'), true}, {std::string(31, '<'), false},
    };
    for (const auto& [text, written] : texts) {
        SessionLink one;
        one.AddPress(text, false);
        EXPECT_EQ(EncodeSessionLink(one, 100).has_value(), written) << text.substr(0, 1) << " x " << text.size();
    }
}

TEST(SessionLink, HostileFragmentsAreRefusedWithTheirReason) {
    using enum LinkProblem;
    const std::string tooLong(10'000'000, 'a');
    const std::string justOver = "v1&t=" + std::string(linkage::web::kMaxLinkCharacters, '0');
    const struct {
        std::string fragment;
        LinkProblem problem;
    } cases[] = {
        {"garbage", Malformed},
        {"v2&t=0.2&p=0n", Malformed},
        {"v1&", Malformed},
        {"v1&x=1", Malformed},
        {"v1&t=0.2&t=0.3", Malformed},
        {"v1&h=2", Malformed},
        {"v1&d=%2C%2C", Malformed},
        {"v1&t=%zz", Malformed},
        {"v1&t=%2", Malformed},
        {"v1&t=<script>", Malformed},
        {"v1&t=0.2&p=1n", Malformed},  // names a text the link lacks
        {"v1&p=0n", Malformed},
        {"v1&t=0.2&p=0x", Malformed},
        {"v1&t=0.2&p=0n1", Malformed},  // a run of one is written without its length
        {"v1&t=0.2&p=0n01", Malformed},
        {"v1&t=0.2&p=0n-5", Malformed},
        {"v1&t=0.2&p=0n..0n", Malformed},
        {"v1&t=0.2&p=4294967296n", Malformed},
        {"v1&e=!!&p=0n", Malformed},
        {"v1&e=A", Malformed},
        {"v1&e=" + ObscureTheta("0.3") + "&t=0.3", Malformed},
        {"v1&e=" + ObscureTheta("0.3") + "&p=1n", Malformed},
        {"v1&t=0.2&p=0n10000001", TooManyPresses},
        {"v1&t=0.2&p=0n99999999999999999999999999999999", TooManyPresses},
        {"v1&t=0.2,0.3&p=0n5000000.1c5000000.0n2", TooManyPresses},
        {tooLong, TooLong},
        {justOver, TooLong},
    };
    for (const auto& [fragment, problem] : cases) {
        const auto decoded = DecodeSessionLink(fragment);
        EXPECT_FALSE(decoded.session) << fragment.substr(0, 60);
        EXPECT_EQ(decoded.problem, problem) << fragment.substr(0, 60);
    }
    // Exactly the limit in presses, and in length, is still a session.
    const auto most = DecodeSessionLink("v1&t=0.2,0.3&p=0n5000000.1c5000000");
    ASSERT_TRUE(most.session);
    EXPECT_EQ(most.session->Presses(), linkage::web::kMaxLinkPresses);
    const std::string longest = "v1&t=" + std::string(linkage::web::kMaxLinkCharacters - 5, '0');
    EXPECT_TRUE(DecodeSessionLink(longest).session);
    EXPECT_TRUE(DecodeSessionLink("").session);
}

TEST(SessionLink, HiddenThetaDoesNotShowItsDigits) {
    for (const std::string theta : {"0.3", "0.05", "1", "0.123456789", "", "2.5e-1"}) {
        const std::string obscured = ObscureTheta(theta);
        EXPECT_EQ(RevealTheta(obscured), theta);
        if (!theta.empty()) {
            EXPECT_EQ(obscured.find(theta), std::string::npos) << obscured;
        }
    }
    // A change to the padding bits gives no second spelling of one theta.
    std::string obscured = ObscureTheta("0.3");
    obscured.back() = obscured.back() == 'B' ? 'C' : 'B';
    EXPECT_NE(RevealTheta(obscured), std::optional<std::string>("0.3"));
}

// The page's history and charts after presses, as one string.
std::string History(DemoPage& page) {
    const std::vector<double>& charts = page.ChartSeries();
    std::ostringstream out;
    out << page.HistoryCsv() << '\n';
    for (const double value : charts) out << value << ',';
    return out.str();
}

TEST(SessionLink, ReplayingAPagesFragmentGivesItsWindowBack) {
    // Several thetas, ticks, texts that fail and one that does not fit in
    // single precision, cut after a failed text and after a good one.
    const std::vector<std::pair<std::string, bool>> mixed = {
        {"0,2", false}, {"0,2", false}, {"abc", false}, {"0", true},  {"0", false},   {"0,45", true},
        {"1e39", false}, {"0,2", false}, {"1", true},   {"0,05", false}, {"0.2", false}, {"0,05", false}};
    std::vector<std::vector<std::pair<std::string, bool>>> sessions;
    for (const std::size_t count : {mixed.size(), std::size_t{3}, std::size_t{5}, std::size_t{7}}) {
        sessions.emplace_back(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // The LD test's failure, then a failed text: seven texts from the failed
    // press and the chi-square from the one before stay on the window.
    const auto failing = linkage::reference::FirstFailingPress("0.7");
    ASSERT_TRUE(failing);
    sessions.emplace_back(static_cast<std::size_t>(failing->number), std::pair<std::string, bool>{"0,7", true});
    sessions.back().push_back({"x", true});
    for (const auto& presses : sessions) {
        const std::size_t count = presses.size();
        // What the page's script shows: each text as the last reply that
        // carried it left it, and the last diagram a reply drew.
        DemoPage typed(',');
        std::vector<std::string> texts;
        std::string diagram;
        for (std::size_t n = 0; n < count; ++n) {
            const linkage::CommandOutcome& outcome = typed.Press(presses[n].first, presses[n].second);
            texts.resize(std::max<std::size_t>(texts.size(), static_cast<std::size_t>(outcome.delivered)));
            std::copy(outcome.texts.begin(), outcome.texts.begin() + outcome.delivered, texts.begin());
            const std::string reply = typed.PressReply();
            const std::size_t alleles = reply.find(R"("alleles":")");
            if (alleles != std::string::npos) diagram = reply.substr(alleles, reply.find(R"(,"history")") - alleles);
        }
        typed.SetAncestorsHidden(true);
        const std::string fragment = typed.FragmentReply();
        const std::string text = fragment.substr(13, fragment.find('"', 13) - 13);
        ASSERT_TRUE(fragment.starts_with(R"({"fragment":"v1&d=%2C&h=1&t=)")) << fragment;

        // A page in another locale reopens it with the link's separator.
        DemoPage reopened('.');
        const std::string reply = reopened.Replay(text);
        EXPECT_TRUE(reply.starts_with(R"({"problem":null,"reply":{"texts":)" + linkage::web::JsonStrings(texts) +
                                      R"(,"error":null,"announcement":)" +
                                      linkage::web::JsonString(linkage::window::PressAnnouncement(
                                          texts, reopened.state().ld.chiSquare, reopened.state().decimalSeparator)) + "," +
                                      diagram + ","))
            << reply;
        const std::string last = R"("theta":")" + presses[count - 1].first + R"(","clearValues":)" +
                                 (presses[count - 1].second ? "true" : "false") + R"(,"ancestorsHidden":true)";
        EXPECT_NE(reply.find(last), std::string::npos) << reply;
        EXPECT_EQ(History(reopened), History(typed));
        EXPECT_EQ(reopened.FragmentReply(), fragment);
        // And goes on as the first page would.
        typed.Press("0,3", true);
        reopened.Press("0,3", true);
        EXPECT_EQ(reopened.PressReply(), typed.PressReply());
        EXPECT_EQ(History(reopened), History(typed));
    }
}

TEST(SessionLink, RefusedLinksLeaveAFreshPageAndSayWhy) {
    const struct {
        std::string fragment;
        std::string message;
    } cases[] = {
        {"v1&t=0.2&p=0n%", "The link could not be read, so a fresh session was opened."},
        {std::string(10'000'000, '0'), "The link is longer than 100000 characters, so a fresh session was opened."},
        {"v1&t=0.2&p=0n20000000", "The link names more than 10000000 presses, so a fresh session was opened."},
        {"v1&e=" + ObscureTheta("1.5") + "&p=0n3",
         "The link's hidden theta is not a number from 0 to 1, so a fresh session was opened."},
        {"v1&e=" + ObscureTheta("abc"),
         "The link's hidden theta is not a number from 0 to 1, so a fresh session was opened."},
    };
    const std::string fresh = DemoPage('.').FragmentReply();
    for (const auto& [fragment, message] : cases) {
        DemoPage page('.');
        const std::string reply = page.Replay(fragment);
        EXPECT_TRUE(reply.starts_with(R"({"problem":")" + message + "\",\"reply\":null")) << reply;
        EXPECT_EQ(page.presses(), 0);
        EXPECT_FALSE(page.exercise());
        EXPECT_EQ(page.FragmentReply(), fresh);
    }
}

/// The number after "name": in a JSON reply.
double Field(const std::string& reply, const std::string& name) {
    const std::size_t at = reply.find("\"" + name + "\":");
    return at == std::string::npos ? NAN : std::stod(reply.substr(at + name.size() + 3));
}

TEST(SessionLink, ExercisePressesTheHiddenThetaAndChecksAnEstimate) {
    DemoPage teacher(',');
    const struct {
        std::string theta;
        bool accepted;
    } forms[] = {{"0,3", true}, {"0", true}, {"1", true}, {"1,5", false}, {"-0,1", false}, {"x", false}, {"0.3", false}};
    for (const auto& [theta, accepted] : forms) {
        const std::string reply = teacher.ExerciseLinkReply(theta, 7);
        EXPECT_EQ(reply.find(R"("error":null)") != std::string::npos, accepted) << theta << ' ' << reply;
    }
    const std::string link = teacher.ExerciseLinkReply("0,3", 7);
    const std::string fragment = link.substr(13, link.find('"', 13) - 13);
    EXPECT_EQ(fragment.find("0.3"), std::string::npos);
    EXPECT_EQ(fragment.find("d="), std::string::npos);

    DemoPage student('.');
    DemoPage open('.');
    EXPECT_NE(student.Replay(fragment).find(R"("theta":null,"clearValues":false,"ancestorsHidden":false,"exercise":true})"),
              std::string::npos);
    EXPECT_NE(student.CheckReply("0.3").find("Press Simulate at least once"), std::string::npos);
    for (int n = 0; n < 30; ++n) {
        student.Press(n % 2 ? "whatever" : "", n == 10);
        open.Press("0.3", n == 10);
    }
    // The same pedigrees as pressing 0.3, the theta kept off the chart and the CSV.
    const std::string reply = student.PressReply();
    EXPECT_EQ(reply.substr(0, reply.find("\"history\"")), open.PressReply().substr(0, reply.find("\"history\"")));
    EXPECT_NE(reply.find(R"("theta":null)"), std::string::npos) << reply;
    std::istringstream csv(student.HistoryCsv());
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line)) EXPECT_TRUE(line.ends_with(",,0") || line.ends_with(",,1")) << line;

    // The check against the pooled counts, worked out here from the CSV's
    // last line: RF = r / n, SE = sqrt(RF (1 - RF) / n), the band clamped.
    std::istringstream last(student.HistoryCsv().substr(student.HistoryCsv().rfind('\n', student.HistoryCsv().size() - 2) + 1));
    std::string press, r, nr;
    std::getline(last, press, ',');
    std::getline(last, r, ',');
    std::getline(last, nr, ',');
    const double n = std::stod(r) + std::stod(nr);
    const double rf = std::stod(r) / n;
    const double se = std::sqrt(rf * (1 - rf) / n);
    const double low = std::max(0.0, rf - 1.96 * se);
    const double high = std::min(1.0, rf + 1.96 * se);
    for (const double estimate : {low + 1e-4, rf, high - 1e-4, low - 1e-3, high + 1e-3, 0.0, 1.0}) {
        const std::string check = student.CheckReply(std::to_string(estimate));
        const bool inside = low <= static_cast<float>(estimate) && static_cast<float>(estimate) <= high;
        EXPECT_NE(check.find(inside ? "lies inside it." : "lies outside it."), std::string::npos) << check;
        EXPECT_NE(check.find("Hidden theta 0.3. Pooled RF "), std::string::npos) << check;
        EXPECT_NEAR(Field(check, "rf"), rf, 1e-15);
        EXPECT_NEAR(Field(check, "low"), low, 1e-15);
        EXPECT_NEAR(Field(check, "high"), high, 1e-15);
        EXPECT_EQ(Field(check, "transmissions"), n);
        EXPECT_FLOAT_EQ(static_cast<float>(Field(check, "theta")), 0.3f);
    }
    for (const std::string bad : {"abc", "", "0,3", "1e39"}) {
        EXPECT_TRUE(student.CheckReply(bad).starts_with(R"({"error":"The estimate must be a number.")")) << bad;
    }
}

// Its time is a benchmark's (web-bench's ReplayOfManyPresses); here the work
// that bounds it: each press of the link simulated once (exactly its 248
// draws, nothing pressed again) and the history holding one row per press.
TEST(SessionLink, ReplayOfManyPressesSimulatesEachPressOnce) {
    DemoPage page('.');
    const std::string reply = page.Replay("v1&t=0.2,0.05&p=0n50000.1c50000");
    EXPECT_TRUE(reply.starts_with(R"({"problem":null)"));
    EXPECT_EQ(page.presses(), 100000);
    EXPECT_EQ(page.state().random.state, linkage::Jump(100000ull * linkage::kDrawsPerPedigree).Apply(0));
    // The last run clears the values: the counters are the last pedigree's.
    EXPECT_EQ(page.state().counters.recombinants + page.state().counters.nonrecombinants, linkage::kTransmissions);
    std::istringstream csv(page.HistoryCsv());
    const auto lines = std::count(std::istreambuf_iterator<char>(csv), std::istreambuf_iterator<char>(), '\n');
    EXPECT_EQ(lines, 1 + 100000);
    // A link refused for its size presses nothing.
    DemoPage refused('.');
    EXPECT_TRUE(refused.Replay("v1&t=0.2&p=0n99999999999").starts_with(R"({"problem":"The link names more)"));
    EXPECT_EQ(refused.presses(), 0);
    EXPECT_EQ(refused.state().random.state, 0u);
}

TEST(SessionLink, OnlySeparatorsTheProgramWritesAreRead) {
    // linkage-batch --separator's rule: printable ASCII that no number holds.
    const struct {
        std::string encoded;
        bool read;
    } cases[] = {
        {".", true},     {"%2C", true},   {"%3B", true},  {"%27", true},  {"_", true},    {"~", true},
        {"5", false},    {"0", false},    {"e", false},   {"E", false},   {"%2B", false}, {"-", false},
        {"%20", false},  {"%00", false},  {"%0A", false}, {"%09", false}, {"%7F", false}, {"%FF", false},
        {"%C3", false},
    };
    for (const auto& [encoded, read] : cases) {
        const auto decoded = DecodeSessionLink("v1&d=" + encoded + "&t=0.2&p=0n");
        EXPECT_EQ(decoded.session.has_value(), read) << encoded;
        if (!read) {
            EXPECT_EQ(decoded.problem, LinkProblem::Malformed) << encoded;
            // The page opens fresh and its theta box reads as before.
            DemoPage page('.');
            EXPECT_TRUE(page.Replay("v1&d=" + encoded + "&t=052&p=0n")
                            .starts_with(R"({"problem":"The link could not be read, so a fresh session was opened.")"))
                << encoded;
            EXPECT_FALSE(page.Press("0.2", false).error) << encoded;
        }
    }
}

TEST(SessionLink, ExerciseCodesAreSaltedAndOfOneLength) {
    // Every theta the teacher's form accepts gives a code of one length, and
    // the same theta a different code with each salt.
    DemoPage teacher('.');
    const auto code = [&](const std::string& theta, std::uint64_t salt) {
        const std::string reply = teacher.ExerciseLinkReply(theta, salt);
        const std::size_t at = reply.find("e=");
        EXPECT_NE(at, std::string::npos) << theta << ' ' << reply;
        return at == std::string::npos ? std::string() : reply.substr(at + 2, reply.find('"', at) - at - 2);
    };
    const std::string thetas[] = {"0", "1", "0.3", "0.05", "0.123456789", "2.5e-1", "0.30000000000000000000"};
    std::vector<std::string> codes;
    for (const std::string& theta : thetas) {
        for (const std::uint64_t salt : {0ull, 1ull, 0xFFFFFFFFFFFFull, 0x123456789ABull}) {
            codes.push_back(code(theta, salt));
            EXPECT_EQ(codes.back().size(), codes.front().size()) << theta;
            if (theta.size() > 2) {
                EXPECT_EQ(codes.back().find(theta), std::string::npos) << codes.back();
            }
            // The student's page reads theta back, and writes the same code.
            DemoPage student('.');
            EXPECT_NE(student.Replay("v1&e=" + codes.back()).find(R"("exercise":true)"), std::string::npos);
            student.Press("", false);
            EXPECT_NE(student.CheckReply("0.5").find("Hidden theta " + theta + "."), std::string::npos) << theta;
            EXPECT_NE(student.FragmentReply().find("e=" + codes.back() + "&p=0n"), std::string::npos);
        }
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end());
    // A theta longer than the code holds is refused; a code changed anywhere
    // is no code of any theta, or another one.
    EXPECT_NE(teacher.ExerciseLinkReply("0." + std::string(30, '1'), 5).find("too long for a link"), std::string::npos);
    const std::string one = code("0.3", 42);
    for (std::size_t at = 1; at < one.size(); ++at) {
        std::string changed = one;
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        const auto decoded = DecodeSessionLink("v1&e=" + changed);
        EXPECT_TRUE(!decoded.session || decoded.session->hiddenTheta != "0.3" || decoded.session->salt != 42u) << at;
    }
    for (const std::string& bad : {std::string("~"), "~" + one.substr(1, 39), one + "A", "~" + std::string(40, '_')}) {
        EXPECT_EQ(DecodeSessionLink("v1&e=" + bad).problem, LinkProblem::Malformed) << bad;
    }
    // Links written before the salt still open, and keep their code.
    DemoPage old('.');
    EXPECT_NE(old.Replay("v1&e=" + ObscureTheta("0.3") + "&p=0n").find(R"("exercise":true)"), std::string::npos);
    EXPECT_NE(old.FragmentReply().find("e=" + ObscureTheta("0.3") + "&p=0n"), std::string::npos);
}

TEST(SessionLink, ReplayInSlicesGivesWhatOneReplayGivesAndCancelLeavesAFreshPage) {
    // Slices of every size, across runs, the last press's run and failed texts.
    const std::string fragment = "v1&d=%2C&h=1&t=0%2C2,abc,0%2C05&p=0n7.1n.2c5.1c2.0n3";
    DemoPage whole(',');
    const std::string expected = whole.Replay(fragment);
    ASSERT_TRUE(expected.starts_with(R"({"problem":null)")) << expected;
    for (const std::int64_t slice : {1, 2, 3, 5, 17, 18, 1000}) {
        DemoPage page('.');
        EXPECT_EQ(page.BeginReplay(fragment), R"({"problem":null,"presses":18})");
        std::int64_t done = 0;
        int slices = 0;
        while (done < 18) {
            const std::int64_t now = page.ContinueReplay(slice);
            EXPECT_EQ(now, std::min<std::int64_t>(done + slice, 18)) << slice;
            if (now <= done) break;
            done = now;
            ++slices;
            if (done < 18) {
                EXPECT_EQ(page.ReplayProgressText(),
                          "Reopening the link: " + std::to_string(done) + " of 18 presses replayed.");
            }
        }
        EXPECT_EQ(slices, (18 + slice - 1) / slice);
        EXPECT_EQ(page.FinishReplay(), expected) << slice;
        EXPECT_EQ(History(page), History(whole)) << slice;
        EXPECT_EQ(page.FragmentReply(), whole.FragmentReply());
    }
    // Cancelled after any slice, or before the first: a fresh page with the
    // page's own separator, which says so.
    for (const std::int64_t before : {0, 1, 10}) {
        DemoPage page('.');
        page.BeginReplay(fragment);
        page.ContinueReplay(before);
        page.CancelReplay();
        EXPECT_EQ(page.presses(), 0);
        EXPECT_EQ(page.FragmentReply(), DemoPage('.').FragmentReply());
        EXPECT_FALSE(page.Press("0.2", false).error);
        DemoPage unfinished('.');
        unfinished.BeginReplay(fragment);
        unfinished.ContinueReplay(before);
        EXPECT_TRUE(unfinished.FinishReplay().starts_with(
            R"({"problem":"Reopening the link was cancelled, so a fresh session was opened.","reply":null)"));
        EXPECT_EQ(unfinished.presses(), 0);
    }
    // A refused link starts no replay.
    DemoPage refused('.');
    EXPECT_EQ(refused.BeginReplay("v1&d=5&t=0.2&p=0n"),
              R"({"problem":"The link could not be read, so a fresh session was opened.","presses":0})");
    EXPECT_EQ(refused.ContinueReplay(10), -1);
}

}  // namespace
