/*
 * Checks the conversions between numbers and text: theta texts read into singles, extended values
 * laid out with two decimals or an exponent, and plain counts. Fixed tables pin the accepted
 * grammar, the error messages and the rounding edges, while seeded random texts cover the space
 * between them. Where LINKAGE_HAVE_X87 is defined, the random texts are also compared with
 * strtold, whose long double result is rounded a second time to single. Parsed results are
 * compared as text, so a value and an error message can stand in the same assertion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "demo_error.h"
#include "number_text.h"
#include "x87_reference.h"

namespace linkage {
namespace {

// What ParseTheta made of a text: the bits of the single, or the message.
std::string ParseOutcome(const std::string& text, char separator = '.') {
    // Success and failure both come back as a string, and the "error: " prefix keeps a message
    // from ever matching a number. An exception of another type is not caught here and fails the
    // calling test.
    try {
        const float value = ParseTheta(text, separator);
        char buffer[64];
        // The %a form is exact for a float widened to double, so two finite results match only
        // when their bits do. It also separates -0x0p+0 from 0x0p+0, which a comparison with ==
        // would treat as equal.
        std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(value));
        return buffer;
    } catch (const DemoError& error) {
        return "error: " + error.message();
    }
}

// Must use the same format as ParseOutcome, since the tests compare the two strings directly.
std::string Hex(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(value));
    return buffer;
}

TEST(ParseTheta, AcceptedTexts) {
    struct Case {
        const char* text;
        float value;
        char separator = '.';
    };
    // The less obvious rows: a lone separator reads as zero, an exponent mark without digits
    // counts as exponent 0, spaces on either side are skipped, and a value too small for a single
    // becomes 0 instead of an error. The digits of "0E600" are zero, so its large exponent does
    // not overflow.
    const Case cases[] = {
        {"0.2", 0.2f},     {" 0.2", 0.2f},
        {"0.2 ", 0.2f},    {"  0.2   ", 0.2f},
        {"2e-1", 0.2f},    {"0.20", 0.2f},
        {"+0.2", 0.2f},    {"-0.1", -0.1f},
        {".", 0.0f},       {"-.", -0.0f},
        {".5", 0.5f},      {"5.", 5.0f},
        {"1", 1.0f},       {"1E", 1.0f},
        {"1E+", 1.0f},     {"1e-", 1.0f},
        {"0.05", 0.05f},   {"1e-50", 0.0f},
        {"1E-4999", 0.0f}, {"0E600", 0.0f},
        {"1e-45", 1e-45f}, {"0000.25", 0.25f},
        {"2E1", 20.0f},    {"0,2", 0.2f, ','},
        {",5", 0.5f, ','}, {"3.4028234e38", 3.4028234e38f},
        {"1e38", 1e38f},   {"0.200000000000000000000000000001", 0.2f},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseOutcome(c.text, c.separator), Hex(c.value)) << "text '" << c.text << "'";
    // These literals spell out the singles nearest to 0.2 and 0.05 in full, so a result off by one
    // unit in the last place fails.
    EXPECT_EQ(ParseTheta("0.2", '.'), 0.20000000298023223876953125f);
    EXPECT_EQ(ParseTheta("0.05", '.'), 0.0500000007450580596923828125f);
    // The sign bit is read directly because -0 compares equal to 0.
    EXPECT_TRUE(std::signbit(ParseTheta("-0", '.')));
}

TEST(ParseTheta, RejectedTexts) {
    struct Case {
        const char* text;
        char separator;
        const char* message;
    };
    // Two kinds of failure are told apart. A malformed text is quoted whole, including its spaces
    // and tabs; a well-formed number too large for a single gives the overflow message. 1E600
    // still fits extended precision and so overflows, while 1E4999 does not fit and is reported as
    // invalid. A tab is not skipped the way a space is.
    const Case cases[] = {
        {"abc", '.', "'abc' is not a valid floating point value"},
        {"", '.', "'' is not a valid floating point value"},
        {"+", '.', "'+' is not a valid floating point value"},
        {"E5", '.', "'E5' is not a valid floating point value"},
        {"0.2x", '.', "'0.2x' is not a valid floating point value"},
        {"0 .2", '.', "'0 .2' is not a valid floating point value"},
        {"0.2.", '.', "'0.2.' is not a valid floating point value"},
        {"\t0.2", '.', "'\t0.2' is not a valid floating point value"},
        {" 0.2\t", '.', "' 0.2\t' is not a valid floating point value"},
        {"1e5x", '.', "'1e5x' is not a valid floating point value"},
        {"1E6000", '.', "'1E6000' is not a valid floating point value"},
        {"1E4999", '.', "'1E4999' is not a valid floating point value"},  // beyond extended precision
        {"--1", '.', "'--1' is not a valid floating point value"},
        {"0.2", ',', "'0.2' is not a valid floating point value"},
        {"0,2", '.', "'0,2' is not a valid floating point value"},
        {"1e39", '.', "Floating point overflow"},
        {"1E600", '.', "Floating point overflow"},
        {"-1e39", '.', "Floating point overflow"},
        {"3.4028236e38", '.', "Floating point overflow"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseOutcome(c.text, c.separator), std::string("error: ") + c.message) << "text '" << c.text << "'";
}

TEST(ParseTheta, SingleOverflowBoundary) {
    // 2^128 - 2^103 is the first magnitude that rounds to infinity in single.
    EXPECT_EQ(ParseOutcome("340282356779733661619092651384433016832"), Hex(3.40282347e38f));
    // This is exactly that magnitude, halfway between the largest single and 2^128, and the tie
    // goes to the even side, 2^128. The accepted text above is 2^64 smaller, one step of extended
    // precision at this size.
    EXPECT_EQ(ParseOutcome("340282356779733661637539395458142568448"), "error: Floating point overflow");
}

#ifdef LINKAGE_HAVE_X87
// Decimal texts of at most 19 digits with a scale within 27 must read as the
// nearest single of the nearest extended value. glibc's strtold is correctly
// rounded, so it checks the exact multiply-or-divide path another way.
TEST(ParseTheta, MatchesCorrectlyRoundedConversion) {
    // The fixed seed makes a failing text reproducible.
    std::mt19937_64 rng(42);
    for (int n = 0; n < 20000; ++n) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        std::string mantissa;
        for (int d = 0; d < digits; ++d) mantissa += static_cast<char>('0' + rng() % 10);
        // The fraction can take none or all of the digits, so texts such as "123." and ".123"
        // occur too.
        const int fraction = static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
        std::string text = mantissa.substr(0, static_cast<std::size_t>(digits - fraction)) + "." +
                           mantissa.substr(static_cast<std::size_t>(digits - fraction));
        const int scale = static_cast<int>(rng() % 55) - 27;
        // Adding the fraction length cancels the shift made by the point, so the text equals the
        // digits as an integer times 10^scale. With digits 123, fraction 2 and scale 5 the text is
        // "1.23e7", which is 123 * 10^5.
        const int exponent = scale + fraction;
        text += 'e';
        text += std::to_string(exponent);
        if (exponent + digits - fraction > 38) continue;  // beyond single precision either way

        const long double reference = std::strtold(text.c_str(), nullptr);
        // Rounding in two steps, first to long double and then to single, matches the route
        // ParseTheta is expected to take; strtof would round once and could differ near a tie.
        float expected = static_cast<float>(reference);
        if (std::isinf(expected)) continue;
        ASSERT_EQ(ParseOutcome(text), Hex(expected)) << "text " << text;
    }
}
#endif

TEST(ParseTheta, RandomBytesNeverCrash) {
    std::mt19937 rng(7);
    const std::string alphabet = "0123456789.,eE+- \t\x01\xff";
    for (int n = 0; n < 20000; ++n) {
        std::string text(rng() % 24, '\0');
        // Odd rounds use arbitrary bytes, including NUL. Even rounds draw from the number-like
        // alphabet, which gets further into the grammar before failing.
        for (char& c : text) c = (n % 2) ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        try {
            const float value = ParseTheta(text, n % 3 ? '.' : ',');
            // An accepted text must give a finite value; anything else must end in one of the two
            // known messages.
            ASSERT_FALSE(std::isnan(value) || std::isinf(value)) << text;
        } catch (const DemoError& error) {
            const std::string& message = error.message();
            ASSERT_TRUE(message == "Floating point overflow" || message == InvalidNumberMessage(text)) << message;
        }
    }
}

// The extended value nearest to a decimal text, as a long double literal
// of the same digits would be.
Extended Value(std::string_view text) {
    // Accepts just the table's own notation: no sign, a '.' as separator and a lowercase 'e'.
    // "3.4028234e38" splits into "3", "4028234" and 38, while "1e7" has no point and passes "1"
    // with an empty fraction.
    const std::size_t point = text.find('.');
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const std::int64_t exponent = e == std::string_view::npos ? 0 : std::atoll(std::string(text.substr(e + 1)).c_str());
    // The flag is not examined, so values passed here must lie within extended range.
    bool overflow = false;
    if (point == std::string_view::npos) return Extended(DecimalToExtended(false, mantissa, {}, exponent, overflow));
    return Extended(
        DecimalToExtended(false, mantissa.substr(0, point), mantissa.substr(point + 1), exponent, overflow));
}

TEST(FormatTwoDecimals, Table) {
    struct Case {
        const char* value;
        const char* text;
    };
    // Values that round below a million show at most six significant digits, padded to two
    // decimals: 12345.678 becomes 12345.70. 999999.996 rounds up to seven digits and so switches
    // to 1E6.
    const Case cases[] = {
        {"0.0", "0.00"},
        {"0.004", "0.00"},
        {"0.005", "0.01"},
        {"0.05", "0.05"},
        {"0.125", "0.13"},
        {"0.375", "0.38"},
        {"0.5", "0.50"},
        {"1.0", "1.00"},
        {"0.995", "1.00"},
        {"9.995", "10.00"},
        {"9999.5", "9999.50"},
        {"10000.0", "10000.00"},
        {"12345.678", "12345.70"},
        {"123456.78", "123457.00"},
        {"999999.996", "1E6"},
        {"1234567.0", "1.23457E6"},
        {"1e7", "1E7"},
        {"3.4028234e38", "3.40282E38"},
        {"2.6689753", "2.67"},
        {"0.0049999", "0.00"},
        {"1e-30", "0.00"},
        {"100.0", "100.00"},
        {"1200000.0", "1.2E6"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatTwoDecimals(Value(c.value), '.'), c.text) << "value " << c.value;
    // The same ratio as 10 recombinants among 62, 0.16129..., here divided in extended precision.
    const Extended tenOver62 = Extended(std::int64_t{10}) / Extended(std::int64_t{62});
    EXPECT_EQ(FormatTwoDecimals(tenOver62, '.'), "0.16");
    EXPECT_EQ(FormatTwoDecimals(tenOver62, ','), "0,16");
    EXPECT_EQ(FormatTwoDecimals(Value("1234567.0"), ','), "1,23457E6");
    EXPECT_EQ(FormatTwoDecimals(Extended(), ','), "0,00");
}

// The layout alone, from the digits: where the cut to two decimals or six
// significant digits rounds (half up, on the 18 digits given), carries that
// run through every kept digit, the switch to the exponent form, and the
// separator.
TEST(LayOutTwoDecimals, DigitsToText) {
    struct Case {
        const char* digits;
        int exponent;
        char separator;
        const char* text;
    };
    // The digits stand behind an implied point and are scaled by 10^exponent: "125..." with 0 is
    // 0.125, and "1234567..." with 7 is 1234567. In the row with exponent 4, 9999.995 carries
    // through all six kept digits and becomes 10000.00.
    const Case cases[] = {
        {"000000000000000000", 0, '.', "0.00"},  // zero
        {"000000000000000000", 0, ',', "0,00"},
        {"125000000000000000", 0, '.', "0.13"},  // half: up
        {"124999999999999999", 0, '.', "0.12"},  // the 18th digit is the last one read
        {"375000000000000000", 0, '.', "0.38"},
        {"161290322580645161", 0, ',', "0,16"},
        {"500000000000000000", -2, '.', "0.01"},  // 0.005: no digit kept, the carry makes one
        {"499999999999999999", -2, '.', "0.00"},
        {"100000000000000000", -1, '.', "0.01"},
        {"100000000000000000", -29, '.', "0.00"},  // far below the second decimal
        {"999999999999999999", -1, '.', "0.10"},   // carry out of the first digit
        {"995000000000000000", 0, '.', "1.00"},
        {"999999500000000000", 4, '.', "10000.00"},  // carry out of six digits
        {"123456780000000000", 5, '.', "12345.70"},  // six significant digits, then zeros
        {"100000000000000000", 6, '.', "100000.00"},
        {"999999499999999999", 6, '.', "999999.00"},
        {"999999500000000000", 6, '.', "1E6"},  // the carry reaches a seventh digit
        {"123456700000000000", 7, '.', "1.23457E6"},
        {"123456700000000000", 7, ',', "1,23457E6"},
        {"120000000000000000", 7, '.', "1.2E6"},  // trailing zeros dropped
        {"340282346638528860", 39, '.', "3.40282E38"},
        {"118973149535723177", 4933, '.', "1.18973E4932"},
    };
    for (const Case& c : cases) {
        DecimalDigits18 leading;
        // Copies the digits without a terminator, so each literal in the table must supply at
        // least as many characters as the array holds.
        std::memcpy(leading.digits.data(), c.digits, leading.digits.size());
        leading.exponent = c.exponent;
        EXPECT_EQ(LayOutTwoDecimals(leading, c.separator), c.text) << c.digits << " e" << c.exponent;
    }
}

#ifdef LINKAGE_HAVE_X87

// Theta texts of any length read as glibc's strtold reads them, rounded
// once more to single.
TEST(ParseTheta, LongTextsMatchStrtold) {
    std::mt19937_64 rng(23);
    for (int n = 0; n < 2000; ++n) {
        // Odd rounds put the digits after the point, half of them behind up to 49 extra zeros;
        // even rounds write one long integer.
        std::string text = n % 2 ? "0." : "";
        if (n % 4 == 1) text += std::string(rng() % 50, '0');
        const std::size_t length = 1 + rng() % 3000;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + rng() % 10);
        text += 'e';
        // Subtracting the length in the integer rounds offsets their many digits, so both forms
        // stay below 10^29 however long the text is. The low end, near 10^-60, reaches values that
        // round to zero in single.
        text += std::to_string(static_cast<int>(rng() % 90) - 60 - (n % 2 ? 0 : static_cast<int>(length)));
        bool overflow = false;
        const long double reference = x87::Strtold(text, overflow);
        const float expected = static_cast<float>(reference);
        if (overflow || std::isinf(expected)) continue;
        // The message shows the first 80 characters, since a text can run to thousands.
        ASSERT_EQ(ParseOutcome(text), Hex(expected)) << text.substr(0, 80);
    }
}

#endif

TEST(CountText, PlainDecimal) {
    EXPECT_EQ(CountText(0), "0");
    EXPECT_EQ(CountText(62), "62");
    EXPECT_EQ(CountText(-5), "-5");
    // 2^32 needs a count wider than 32 bits; truncation would print 0.
    EXPECT_EQ(CountText(4294967296LL), "4294967296");
}

}  // namespace
}  // namespace linkage
