#include <gtest/gtest.h>

#include <sstream>

#include "batch_error.h"
#include "script_mode.h"

namespace linkage::batch {
namespace {

TEST(ScriptMode, LinesGiveTickAndThetaAsTyped) {
    struct Case {
        std::string line;
        bool clearValues;
        std::string theta;
    };
    const Case cases[] = {
        {"0\t0.2", false, "0.2"},
        {"1\t0.2", true, "0.2"},
        {"0\t", false, ""},
        {"0\t 0.2\t x ", false, " 0.2\t x "},  // everything after the first tab
        {"1\t0.2\r", true, "0.2"},             // a CRLF line end
        {"1\t0.2\r\r", true, "0.2\r"},         // only the one carriage return of the line end
        {"0\t\r", false, ""},
        {std::string("0\tab\0c", 6), false, std::string("ab\0c", 4)},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseScriptLine(c.line);
        ASSERT_TRUE(std::holds_alternative<ScriptPress>(parsed)) << c.line;
        EXPECT_EQ(std::get<ScriptPress>(parsed).clearValues, c.clearValues) << c.line;
        EXPECT_EQ(std::get<ScriptPress>(parsed).thetaText, c.theta) << c.line;
    }
}

TEST(ScriptMode, MalformedLinesSayWhy) {
    for (const char* line : {"", "0", "0 0.2", "1\r"}) {
        const auto parsed = ParseScriptLine(line);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << line;
        EXPECT_NE(std::get<std::string>(parsed).find("no tab"), std::string::npos) << line;
    }
    for (const char* line : {"2\t0.2", "\t0.2", " 0\t0.2", "01\t0.2", "0\r\t0.2"}) {
        const auto parsed = ParseScriptLine(line);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << line;
        EXPECT_NE(std::get<std::string>(parsed).find("must be 0 or 1"), std::string::npos) << line;
    }
}

// A malformed line stops the run after the lines before it were written, and
// names its number.
TEST(ScriptMode, MalformedLineStopsAfterEarlierOutput) {
    std::istringstream script("0\t0.2\n0\tx\nno tab here\n0\t0.2\n");
    std::ostringstream out;
    try {
        RunScript(script, "'s.txt'", out, '.');
        FAIL() << "malformed line accepted";
    } catch (const BatchError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "'s.txt', line 3: no tab between the \"Clear values\" tick and the theta text");
    }
    EXPECT_EQ(out.str(),
              "10\t52\tRF = 0.16\t10\t2\t11\t9\tChi = 2.67\nerror: 'x' is not a valid floating point value.\n");
}

// An echoed theta text cannot split the line or reach the terminal as a
// control sequence; an ordinary one reads as the window shows it.
TEST(ScriptMode, EchoedThetaIsEscaped) {
    std::istringstream script(std::string("0\t\x1b[2J\t\0x\n0\t0,2\n", 15));
    std::ostringstream out;
    RunScript(script, "script", out, '.');
    EXPECT_EQ(out.str(),
              "error: '\\x1b[2J\\x09\\x00x' is not a valid floating point value.\n"
              "error: '0,2' is not a valid floating point value.\n");
}

// A line is read up to 16 MiB and no further: the next byte ends the run,
// naming the line, after the lines before it were answered.
TEST(ScriptMode, OverlongLineIsRefused) {
    std::string script = "0\t0.2\n0\t";
    script.append(kMaxScriptLine - 2, ' ');
    script += '\n';
    std::istringstream fits(script);
    std::ostringstream out;
    RunScript(fits, "script", out, '.');
    std::string answers = "10\t52\tRF = 0.16\t10\t2\t11\t9\tChi = 2.67\nerror: '";
    answers.append(kMaxScriptLine - 2, ' ');
    answers += "' is not a valid floating point value.\n";
    EXPECT_EQ(out.str(), answers);

    script.back() = ' ';  // one byte more on the same line
    script += "\n0\t0.2\n";
    std::istringstream tooLong(script);
    out.str("");
    try {
        RunScript(tooLong, "'s.txt'", out, '.');
        FAIL() << "a line of 16 MiB and a byte was read";
    } catch (const BatchError& error) {
        EXPECT_EQ(error.message(), "'s.txt', line 2: longer than 16 MiB");
    }
    EXPECT_EQ(out.str(), "10\t52\tRF = 0.16\t10\t2\t11\t9\tChi = 2.67\n");
}

}  // namespace
}  // namespace linkage::batch
