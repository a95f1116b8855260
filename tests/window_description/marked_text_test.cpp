/*
 * Fills numbered placeholders in patterns and compares the whole result, first where each has an
 * argument, then where text must pass through unchanged.
 */
#include "marked_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using linkage::window::FillPlaceholders;

struct Case {
    std::string_view pattern;
    std::vector<std::string_view> arguments;
    std::string_view expected;
};

std::string Fill(const Case& c) {
    // The braced list is written out by size; the last branch reads three arguments, so a case
    // with more would lose the rest.
    switch (c.arguments.size()) {
        case 0: return FillPlaceholders(c.pattern, {});
        case 1: return FillPlaceholders(c.pattern, {c.arguments[0]});
        case 2: return FillPlaceholders(c.pattern, {c.arguments[0], c.arguments[1]});
        default: return FillPlaceholders(c.pattern, {c.arguments[0], c.arguments[1], c.arguments[2]});
    }
}

TEST(FillPlaceholders, ReplacesNumberedPlaceholdersInAnyOrder) {
    const Case cases[] = {
        {"%1 of %2 transmissions recombinant", {"10", "62"}, "10 of 62 transmissions recombinant"},
        {"%2 Übertragungen, davon %1 rekombinant", {"10", "62"}, "62 Übertragungen, davon 10 rekombinant"},
        {"%1%1", {"ab"}, "abab"},
        {"100%% of %1", {"x"}, "100% of x"},
        // An argument's own "%1" is text, not a placeholder.
        {"%1 and %2", {"%2", "b"}, "%2 and b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fill(c), c.expected) << "pattern: " << c.pattern;
}

TEST(FillPlaceholders, KeepsWhatIsNoPlaceholder) {
    // Two arguments leave %3 with nothing to take, so it stays; %0, %x and a lone % at the end are
    // ordinary text.
    const Case cases[] = {
        {"%3 missing", {"a", "b"}, "%3 missing"},
        {"%0 and %x and %", {"a"}, "%0 and %x and %"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Fill(c), c.expected) << "pattern: " << c.pattern;
}

}  // namespace
