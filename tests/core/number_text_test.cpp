#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "demo_error.h"
#include "number_text.h"

namespace linkage {
namespace {

// What ParseTheta made of a text: the bits of the single, or the message.
std::string ParseOutcome(const std::string& text, char separator = '.') {
    try {
        const float value = ParseTheta(text, separator);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(value));
        return buffer;
    } catch (const DemoError& error) {
        return "error: " + error.message();
    }
}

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
    const Case cases[] = {
        {"0.2", 0.2f},           {" 0.2", 0.2f},       {"0.2 ", 0.2f},      {"  0.2   ", 0.2f},
        {"2e-1", 0.2f},          {"0.20", 0.2f},       {"+0.2", 0.2f},      {"-0.1", -0.1f},
        {".", 0.0f},             {"-.", -0.0f},        {".5", 0.5f},        {"5.", 5.0f},
        {"1", 1.0f},             {"1E", 1.0f},         {"1E+", 1.0f},       {"1e-", 1.0f},
        {"0.05", 0.05f},         {"1e-50", 0.0f},      {"1E-4999", 0.0f},   {"0E600", 0.0f},
        {"1e-45", 1e-45f},       {"0000.25", 0.25f},   {"2E1", 20.0f},      {"0,2", 0.2f, ','},
        {",5", 0.5f, ','},       {"3.4028234e38", 3.4028234e38f},           {"1e38", 1e38f},
        {"0.200000000000000000000000000001", 0.2f},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseOutcome(c.text, c.separator), Hex(c.value)) << "text '" << c.text << "'";
    EXPECT_EQ(ParseTheta("0.2", '.'), 0.20000000298023223876953125f);
    EXPECT_EQ(ParseTheta("0.05", '.'), 0.0500000007450580596923828125f);
    EXPECT_TRUE(std::signbit(ParseTheta("-0", '.')));
}

TEST(ParseTheta, RejectedTexts) {
    struct Case {
        const char* text;
        char separator;
        const char* message;
    };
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
    EXPECT_EQ(ParseOutcome("340282356779733661637539395458142568448"), "error: Floating point overflow");
}

// Decimal texts of at most 19 digits with a scale within 27 must read as the
// nearest single of the nearest extended value. glibc's strtold is correctly
// rounded, so it checks the exact multiply-or-divide path another way.
TEST(ParseTheta, MatchesCorrectlyRoundedConversion) {
    std::mt19937_64 rng(42);
    for (int n = 0; n < 20000; ++n) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        std::string mantissa;
        for (int d = 0; d < digits; ++d) mantissa += static_cast<char>('0' + rng() % 10);
        const int fraction = static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
        std::string text = mantissa.substr(0, static_cast<std::size_t>(digits - fraction)) + "." +
                           mantissa.substr(static_cast<std::size_t>(digits - fraction));
        const int scale = static_cast<int>(rng() % 55) - 27;
        const int exponent = scale + fraction;
        text += 'e';
        text += std::to_string(exponent);
        if (exponent + digits - fraction > 38) continue;  // beyond single precision either way

        const long double reference = std::strtold(text.c_str(), nullptr);
        float expected = static_cast<float>(reference);
        if (std::isinf(expected)) continue;
        ASSERT_EQ(ParseOutcome(text), Hex(expected)) << "text " << text;
    }
}

TEST(ParseTheta, RandomBytesNeverCrash) {
    std::mt19937 rng(7);
    const std::string alphabet = "0123456789.,eE+- \t\x01\xff";
    for (int n = 0; n < 20000; ++n) {
        std::string text(rng() % 24, '\0');
        for (char& c : text) c = (n % 2) ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        try {
            const float value = ParseTheta(text, n % 3 ? '.' : ',');
            ASSERT_FALSE(std::isnan(value) || std::isinf(value)) << text;
        } catch (const DemoError& error) {
            const std::string& message = error.message();
            ASSERT_TRUE(message == "Floating point overflow" || message == InvalidNumberMessage(text)) << message;
        }
    }
}

TEST(FormatTwoDecimals, Table) {
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0L, "0.00"},           {0.004L, "0.00"},         {0.005L, "0.01"},
        {0.05L, "0.05"},          {0.125L, "0.13"},         {0.375L, "0.38"},
        {0.5L, "0.50"},           {1.0L, "1.00"},           {10.0L / 62.0L, "0.16"},
        {0.995L, "1.00"},         {9.995L, "10.00"},        {9999.5L, "9999.50"},
        {10000.0L, "10000.00"},   {12345.678L, "12345.70"}, {123456.78L, "123457.00"},
        {999999.996L, "1E6"},     {1234567.0L, "1.23457E6"}, {1e7L, "1E7"},
        {3.4028234e38L, "3.40282E38"}, {2.6689753L, "2.67"}, {0.0049999L, "0.00"},
        {1e-30L, "0.00"},         {100.0L, "100.00"},       {1200000.0L, "1.2E6"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatTwoDecimals(c.value, '.'), c.text) << "value " << static_cast<double>(c.value);
    EXPECT_EQ(FormatTwoDecimals(10.0L / 62.0L, ','), "0,16");
    EXPECT_EQ(FormatTwoDecimals(1234567.0L, ','), "1,23457E6");
    EXPECT_EQ(FormatTwoDecimals(0.0L, ','), "0,00");
}

TEST(CountText, PlainDecimal) {
    EXPECT_EQ(CountText(0), "0");
    EXPECT_EQ(CountText(62), "62");
    EXPECT_EQ(CountText(-5), "-5");
    EXPECT_EQ(CountText(4294967296LL), "4294967296");
}

}  // namespace
}  // namespace linkage
