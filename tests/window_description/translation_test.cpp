/*
 * Tests of how a language is chosen and how texts are shown in it. One preference goes through
 * LanguageFor, a list through ChooseLanguage, and EnvironmentPreferences builds such a list from a
 * lookup function that stands in for the process environment, so no test depends on the machine's
 * own locale. The later tests take a chosen Language and check what it makes of single texts, of
 * the instruction paragraphs and of failure messages. Most are tables of cases, run in a loop.
 */
#include "translation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "instruction_lines.h"

namespace {

namespace w = linkage::window;

// Case, the choice of '-' or '_', the encoding and the "@" modifier make no difference. A region
// falls back to the one variant there is, so pt_PT gives pt_BR, but Chinese marked TW or Hant
// gives English instead of zh_CN. The language part must match whole: neither "d" nor "german" is
// German.
TEST(Translation, PreferencesNameLanguagesAsGettextAndBrowsersWriteThem) {
    const struct {
        const char* preference;
        const char* code;
    } cases[] = {
        {"de", "de"},     {"de_DE.UTF-8", "de"}, {"de-AT", "de"},      {"DE_ch@euro", "de"}, {"fr_CA", "fr"},
        {"es-419", "es"}, {"pt-BR", "pt_BR"},    {"pt_PT", "pt_BR"},   {"zh-CN", "zh_CN"},   {"zh-Hans-SG", "zh_CN"},
        {"zh", "zh_CN"},  {"zh-TW", "en"},       {"zh-Hant-HK", "en"}, {"en-XA", "en-XA"},   {"en_US.UTF-8", "en"},
        {"C", "en"},      {"ja-JP", "en"},       {"", "en"},           {"d", "en"},          {"german", "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(w::LanguageFor(c.preference).code(), c.code) << c.preference;
    // The code is spelled with an underscore, the tag with a hyphen.
    EXPECT_EQ(w::LanguageFor("pt_BR").Tag(), "pt-BR");
}

// An unknown preference is passed over rather than read as English: zh-TW alone gives "en", yet
// before "es" it lets Spanish win. English is the answer when it is named first or when nothing in
// the list is known, the empty list included.
TEST(Translation, TheFirstPreferenceTheProgramKnowsWins) {
    const struct {
        std::vector<std::string> preferences;
        const char* code;
    } cases[] = {
        {{"ja", "fr-FR", "de"}, "fr"}, {{"en-GB", "de"}, "en"},  // English named first is a choice, not a fallback
        {{"zh-TW", "es"}, "es"},       {{"ja", "ko"}, "en"},    {{}, "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(w::ChooseLanguage(c.preferences).code(), c.code);
}

// A tag as long as the longest real one is read to its last subtag; a longer
// one is nobody's language and is ignored whatever it starts with, so a
// crafted 60 KB tag costs nothing and lets the next preference choose.
TEST(Translation, OverlongTagsAreIgnored) {
    // "zh-a-a-...-<last>", exactly `length` characters.
    const auto padded = [](std::string tag, std::string_view last, std::size_t length) {
        // The hyphen and the last subtag. The length must be at least that of the tag plus this
        // tail, as the subtractions below are unsigned.
        const std::size_t tail = 1 + last.size();
        while (length - tag.size() - tail >= 2) tag += "-a";
        // "-a" adds two characters, so an odd remainder is filled by lengthening the last subtag:
        // "zh" with "tw" at length 10 becomes "zh-a-aa-tw".
        if (length - tag.size() - tail == 1) tag += "a";
        return tag + "-" + std::string(last);
    };
    // 2 + 30000 x 2 = 60002 characters.
    std::string sixtyKilobytes = "zh";
    for (int i = 0; i < 30000; ++i) sixtyKilobytes += "-a";
    const struct {
        std::string preference;
        std::string_view code;
    } cases[] = {
        {padded("zh", "tw", w::kLongestPreference), "en"},
        {padded("zh", "cn", w::kLongestPreference), "zh_CN"},
        {padded("de", "ch", w::kLongestPreference), "de"},
        {padded("de", "ch", w::kLongestPreference + 1), "en"},
        {padded("zh", "cn", w::kLongestPreference + 1), "en"},
        {sixtyKilobytes, "en"},
    };
    for (const auto& c : cases) {
        // The label gives the length, since printing the preference itself could put 60 KB into
        // the log.
        EXPECT_EQ(w::LanguageFor(c.preference).code(), c.code) << c.preference.size() << " characters";
        // No case here is written as English, so "en" can only be the fallback, and NamesLanguage
        // has to tell that apart from a match.
        EXPECT_EQ(w::NamesLanguage(c.preference), c.code != "en") << c.preference.size();
    }
    // Checks the builder itself: the cases on either side of the limit mean something only if the
    // lengths are exact.
    EXPECT_EQ(padded("zh", "cn", w::kLongestPreference).size(), w::kLongestPreference);
    EXPECT_EQ(padded("zh", "cn", w::kLongestPreference + 1).size(), w::kLongestPreference + 1);
    EXPECT_EQ(w::ChooseLanguage(std::vector<std::string>{sixtyKilobytes, "fr"}).code(), "fr");
    // LANGUAGE's list, as the desktop reads it at start-up.
    const std::string list = sixtyKilobytes + ":es";
    // Answers as getenv does, with nullptr for an unset name. LANG is German, so a Spanish result
    // shows that the list was read past its overlong first entry. The pointer refers to list,
    // which outlives the call.
    const auto read = [&](const char* name) -> const char* {
        return std::string_view(name) == "LANGUAGE" ? list.c_str() : std::string_view(name) == "LANG" ? "de_DE.UTF-8" : nullptr;
    };
    EXPECT_EQ(w::ChooseLanguage(w::EnvironmentPreferences(read)).code(), "es");
}

// The entries of LANGUAGE come first, with empty ones dropped, then a single locale: LC_ALL before
// LC_MESSAGES before LANG. LANGUAGE counts only beside a locale other than C, so on its own it
// yields no preference.
TEST(Translation, TheEnvironmentIsReadInGettextsOrder) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        std::vector<std::string> preferences;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"es_ES.UTF-8"}},
        {{{"LANGUAGE", "pt_BR:de"}, {"LANG", "en_US.UTF-8"}}, {"pt_BR", "de", "en_US.UTF-8"}},
        {{{"LANGUAGE", ":zh_CN::"}, {"LANG", "de_DE.UTF-8"}}, {"zh_CN", "de_DE.UTF-8"}},
        // In the C locale LANGUAGE is ignored, as gettext ignores it.
        {{{"LANGUAGE", "de"}, {"LANG", "C"}}, {}},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {}},
        {{{"LANGUAGE", "de"}}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const auto read = [&](const char* name) -> const char* {
            const auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(w::EnvironmentPreferences(read), c.preferences);
    }
}

TEST(Translation, EveryLanguageIsOfferedEnglishFirst) {
    std::vector<std::string> codes;
    for (const w::Language& language : w::AvailableLanguages()) codes.emplace_back(language.code());
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "de", "es", "fr", "pt_BR", "zh_CN", "en-XA"}));
}

// "Run" has 3 characters, and ceil(1.4 x 3) = 5, so two of filler follow, the space being one of
// them. "Simulate" has 8 and grows to 12. A line break counts as a character, %1 and %% come
// through unaccented, and the empty text gets no brackets.
TEST(Translation, PseudoLanguageIsAccentedLongerBracketedAndKeepsPlaceholders) {
    const struct {
        const char* english;
        const char* pseudo;
    } cases[] = {
        {"", ""},
        {"Run", "[Ŕûñ ŀ]"},
        {"Simulate", "[Šîɱûļåţé ŀöŕ]"},
        {"'%1' is %% d", "['%1' îš %% ð ŀöŕé]"},
        {"a\nb", "[å\nƀ ŀ]"},
    };
    for (const auto& c : cases) {
        // Each case is worked by hand: ceil(1.4 n) characters between the
        // brackets, filler after the accented text.
        EXPECT_EQ(w::Pseudolocalize(c.english), c.pseudo) << c.english;
        EXPECT_EQ(w::LanguageFor("en-XA").Translate(c.english), c.pseudo);
    }
}

TEST(Translation, InstructionParagraphsAreTranslatedWhole) {
    const std::vector<std::string_view> english = w::InstructionLines();
    const std::vector<std::string> same = w::Language().TranslateLines(english);
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(same.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) EXPECT_EQ(same[i], english[i]);

    // German breaks its lines in other places, but keeps the blank lines
    // between paragraphs, so the paragraphs stay apart and in order.
    const std::vector<std::string> german = w::LanguageFor("de").TranslateLines(english);
    const auto blanks = [](const auto& lines) {
        std::size_t runs = 0;
        // Counts where a run of blank lines starts: "a", "", "", "b", "" gives 2. Several blanks
        // in a row count once, and a blank first line does not count.
        for (std::size_t i = 0; i < lines.size(); ++i) runs += lines[i].empty() && i > 0 && !lines[i - 1].empty();
        return runs;
    };
    EXPECT_EQ(blanks(german), blanks(english));
    EXPECT_EQ(german.front(), "Demonstration zu Kopplung und Kopplungsungleichgewicht");
    EXPECT_NE(std::find(german.begin(), german.end(), "Rekombinationsfrequenz."), german.end());
}

// An argument of "%2" appears as typed and is not taken for a placeholder. A pattern without a
// translation, such as "Unknown error" in German, stays in English.
TEST(Translation, FailuresKeepTheirTextInEveryLanguage) {
    const struct {
        const char* code;
        const char* pattern;
        const char* argument;
        const char* message;
    } cases[] = {
        {"en", "'%1' is not a valid floating point value", "0,2x", "'0,2x' is not a valid floating point value"},
        {"de", "'%1' is not a valid floating point value", "%2", "'%2' ist kein gültiger Gleitkommawert"},
        {"de", "Floating point overflow", "", "Gleitkommaüberlauf"},
        {"zh_CN", "'%1' is not a valid floating point value", "abc", "“abc”不是有效的浮点数值"},
        {"fr", "Invalid floating point operation", "", "Opération en virgule flottante non valide"},
        {"de", "Unknown error", "", "Unknown error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w::TranslatedFailure(w::LanguageFor(c.code), c.pattern, c.argument), c.message) << c.code;
    }
}

// English shows the core's own message, word for word, whatever its pattern
// would give; the other languages show the pattern translated and filled.
TEST(Translation, ShownFailureKeepsTheEnglishMessage) {
    // The message keeps its "%1" unfilled on purpose here. Had English gone through the pattern,
    // "0,2x" would stand in its place, so equality shows that the message itself was returned.
    const std::string english = "'%1' is not a valid floating point value";
    const std::string pattern = "'%1' is not a valid floating point value";
    EXPECT_EQ(w::ShownFailure(w::Language(), english, pattern, "0,2x"), english);
    EXPECT_EQ(w::ShownFailure(w::LanguageFor("de"), english, pattern, "0,2x"), "'0,2x' ist kein gültiger Gleitkommawert");
}

}  // namespace
