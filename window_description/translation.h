// The program's texts in the class's own language. The English texts are
// the keys: each catalog under translations/ maps an English text to its
// translation, and the build compiles the catalogs into this library, so the
// desktop window and the web page look up the same words. "en-XA" is a
// made-up language for checking that translated texts fit: every text
// accented, 40% longer and in brackets, made from the English on the fly.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace linkage::window {

/// A language the program can show: its code and its catalog. Cheap to copy.
class Language {
public:
    /// English: every text as written.
    Language() = default;

    /// "en", "de", "fr", "es", "pt_BR", "zh_CN" or "en-XA".
    std::string_view code() const { return code_; }

    /// The BCP 47 tag of code() ("pt-BR"), for a page's lang attribute.
    std::string Tag() const;

    /// `english` in this language; `english` itself for English and for a
    /// text the catalog lacks, so a missing translation never loses a text.
    /// Cannot fail.
    std::string Translate(std::string_view english) const;

    /// `lines` (instruction lines) in this language: each paragraph, a run of
    /// non-empty lines, is translated as a whole and split into lines again,
    /// since a translation cannot keep English line breaks mid-sentence. For
    /// English the lines come back unchanged.
    std::vector<std::string> TranslateLines(std::span<const std::string_view> lines) const;

    friend bool operator==(const Language& a, const Language& b) { return a.code_ == b.code_; }

private:
    friend Language LanguageFor(std::string_view preference);
    std::string_view code_ = "en";
    /// The catalog's translations, in the order of the English texts.
    std::span<const std::string_view> translations_;
    bool pseudo_ = false;
};

/// Every language the program shows, English first, en-XA last.
std::vector<Language> AvailableLanguages();

/// How long a preference may be: longer than any real tag or locale name
/// ("zh-Hans-CN", "sr-Latn-RS-u-nu-latn", "pt_BR.UTF-8@euro").
inline constexpr std::size_t kLongestPreference = 100;

/// The language `preference` names, a BCP 47 tag ("de-AT", "zh-Hans-CN") or
/// a POSIX locale name ("pt_BR.UTF-8"), matched as gettext would with a
/// fallback from a regional variant to its language ("de-CH" is German,
/// "pt-PT" Portuguese (Brazil)); English when none fits ("C", "ja", "") and
/// for a preference longer than kLongestPreference, which is not read.
/// Takes time in proportion to the preference's length.
Language LanguageFor(std::string_view preference);

/// Whether LanguageFor(preference) is a translation the user asked for by
/// name rather than the English that stands in for anything unknown.
bool NamesLanguage(std::string_view preference);

/// The first of `preferences` that names a language the program has, in
/// the order given; an English preference wins over later ones. English
/// when none does.
Language ChooseLanguage(std::span<const std::string> preferences);

/// The user's languages in gettext's order: nothing when messages are in
/// the "C" or "POSIX" locale; otherwise LANGUAGE's colon-separated list,
/// then the first set of LC_ALL, LC_MESSAGES and LANG. `variable` reads
/// the environment (nullptr for unset).
std::vector<std::string> EnvironmentPreferences(const std::function<const char*(const char*)>& variable);

/// The en-XA form of `english`: vowels and some consonants accented, filler
/// added so that the text is at least 40% longer, "[" and "]" at its ends.
/// Placeholders (%1 .. %9, %%) and line breaks stay as they are; an empty
/// text stays empty. Cannot fail.
std::string Pseudolocalize(std::string_view english);

}  // namespace linkage::window

namespace linkage::window {

/// A failure's message in `language`: the translation of `pattern` (the
/// English message, or a sentence with %1) with `argument` for its %1.
/// English gives the English message unchanged. Cannot fail.
std::string TranslatedFailure(const Language& language, std::string_view pattern, std::string_view argument);

/// The message a failure is shown with in `language`: English shows
/// `englishMessage` itself (it may hold a "%1" typed by the user, which a
/// pattern's fill would replace), any other language TranslatedFailure of
/// `pattern` and `argument`. Cannot fail.
std::string ShownFailure(const Language& language, std::string_view englishMessage, std::string_view pattern,
                         std::string_view argument);

}  // namespace linkage::window
