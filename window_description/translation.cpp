#include "translation.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "compiled_catalogs.h"
#include "marked_text.h"

namespace linkage::window {

namespace {

constexpr std::string_view kPseudoCode = "en-XA";

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

/// "pt_BR.UTF-8@euro" and "pt-br" both become "pt-br": the codeset and the
/// modifier say nothing about the language.
std::string Normalised(std::string_view preference) {
    const std::size_t end = preference.find_first_of(".@");
    std::string tag = Lower(preference.substr(0, end));
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

/// The catalog code a normalised tag asks for, or "" for none. Each subtag
/// is visited once, so the cost grows with the tag's length alone.
std::string_view CodeFor(std::string_view tag) {
    if (tag == "en-xa") return kPseudoCode;
    const std::string_view language = tag.substr(0, tag.find('-'));
    if (language == "en") return "en";
    // Chinese in the simplified script; Taiwan's and Hong Kong's traditional
    // script is another written language, so it falls to English.
    if (language == "zh") {
        for (std::string_view rest = tag.substr(language.size()); !rest.empty();) {
            rest.remove_prefix(1);  // the dash
            const std::string_view part = rest.substr(0, rest.find('-'));
            if (part.empty()) break;  // "zh--x": nothing after an empty subtag counts, as before
            if (part == "hant" || part == "tw" || part == "hk" || part == "mo") return {};
            rest.remove_prefix(part.size());
        }
        return "zh_CN";
    }
    for (const std::string_view code : compiled::CatalogCodes()) {
        if (Lower(code.substr(0, code.find('_'))) == language) return code;
    }
    return {};
}

/// The code `preference` asks for, or "" for none. A preference longer than
/// any real tag or locale name is nobody's language but a crafted one, and
/// is ignored before any of it is read.
std::string_view CodeForPreference(std::string_view preference) {
    if (preference.size() > kLongestPreference) return {};
    return CodeFor(Normalised(preference));
}

// Accented stand-ins for the ASCII letters, each a single code point.
constexpr std::array<std::string_view, 26> kAccentedLower = {"å", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "î",
                                                             "ĵ", "ķ", "ļ", "ɱ", "ñ", "ö", "þ", "ǫ", "ŕ",
                                                             "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};
constexpr std::array<std::string_view, 26> kAccentedUpper = {"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î",
                                                             "Ĵ", "Ķ", "Ļ", "Ṁ", "Ñ", "Ö", "Þ", "Ǫ", "Ŕ",
                                                             "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
constexpr std::string_view kFiller = " ŀöŕéɱ îþšûɱ ðöļöŕ šîţ åɱéţ";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

}  // namespace

std::string Language::Tag() const {
    std::string tag(code_);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

std::string Language::Translate(std::string_view english) const {
    if (pseudo_) return Pseudolocalize(english);
    const std::span<const std::string_view> keys = compiled::EnglishTexts();
    for (std::size_t i = 0; i < translations_.size() && i < keys.size(); ++i) {
        if (keys[i] == english) return std::string(translations_[i].empty() ? english : translations_[i]);
    }
    return std::string(english);
}

std::vector<std::string> Language::TranslateLines(std::span<const std::string_view> lines) const {
    std::vector<std::string> translated;
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i].empty()) {
            translated.emplace_back();
            ++i;
            continue;
        }
        std::string paragraph(lines[i++]);
        while (i < lines.size() && !lines[i].empty()) (paragraph += '\n') += lines[i++];
        const std::string text = Translate(paragraph);
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            translated.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        translated.push_back(text.substr(start));
    }
    return translated;
}

std::vector<Language> AvailableLanguages() {
    std::vector<Language> languages{Language()};
    for (const std::string_view code : compiled::CatalogCodes()) languages.push_back(LanguageFor(code));
    languages.push_back(LanguageFor(kPseudoCode));
    return languages;
}

Language LanguageFor(std::string_view preference) {
    Language language;
    const std::string_view code = CodeForPreference(preference);
    if (code == kPseudoCode) {
        language.code_ = kPseudoCode;
        language.pseudo_ = true;
    } else if (!code.empty() && code != "en") {
        language.code_ = code;
        language.translations_ = compiled::Translations(code);
    }
    return language;
}

bool NamesLanguage(std::string_view preference) { return !CodeForPreference(preference).empty(); }

Language ChooseLanguage(std::span<const std::string> preferences) {
    for (const std::string& preference : preferences) {
        if (NamesLanguage(preference)) return LanguageFor(preference);
    }
    return Language();
}

std::vector<std::string> EnvironmentPreferences(const std::function<const char*(const char*)>& variable) {
    const auto set = [&](const char* name) -> std::string {
        const char* value = variable(name);
        return value != nullptr ? std::string(value) : std::string();
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = set(name);
        if (!locale.empty()) break;
    }
    // gettext ignores LANGUAGE in the C locale, so that a program set to C
    // speaks the untranslated texts whatever the desktop asks for.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return {};
    std::vector<std::string> preferences;
    const std::string list = set("LANGUAGE");
    std::size_t start = 0;
    while (start <= list.size() && !list.empty()) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        if (colon > start) preferences.push_back(list.substr(start, colon - start));
        start = colon + 1;
    }
    preferences.push_back(locale);
    return preferences;
}

std::string Pseudolocalize(std::string_view english) {
    if (english.empty()) return {};
    std::string text = "[";
    for (std::size_t i = 0; i < english.size(); ++i) {
        const char c = english[i];
        if (c == '%' && i + 1 < english.size()) {
            // %1 .. %9 and %% are the program's, not words.
            (text += c) += english[++i];
        } else if (c >= 'a' && c <= 'z') {
            text += kAccentedLower[static_cast<std::size_t>(c - 'a')];
        } else if (c >= 'A' && c <= 'Z') {
            text += kAccentedUpper[static_cast<std::size_t>(c - 'A')];
        } else {
            text += c;
        }
    }
    // 40% longer in characters, and the brackets besides.
    const std::size_t wanted = (CodePoints(english) * 14 + 9) / 10 + 2;
    std::size_t have = CodePoints(text) + 1;
    for (std::size_t f = 0; have < wanted; ++have) {
        const std::size_t start = f;
        do ++f;
        while (f < kFiller.size() && IsContinuationByte(kFiller[f]));
        text += kFiller.substr(start, f - start);
        if (f == kFiller.size()) f = 0;
    }
    text += ']';
    return text;
}

}  // namespace linkage::window

namespace linkage::window {

std::string TranslatedFailure(const Language& language, std::string_view pattern, std::string_view argument) {
    return FillPlaceholders(language.Translate(pattern), {argument});
}

std::string ShownFailure(const Language& language, std::string_view englishMessage, std::string_view pattern,
                         std::string_view argument) {
    return language == Language() ? std::string(englishMessage) : TranslatedFailure(language, pattern, argument);
}

}  // namespace linkage::window
