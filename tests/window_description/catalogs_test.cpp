// The translators' catalogs against the template the sources give: every
// text translated, none left over, none fuzzy, every placeholder kept; and
// the compiled lookup answering exactly what the catalogs say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "marked_text.h"
#include "translation.h"

namespace {

namespace w = linkage::window;

struct PoEntry {
    std::string id, str;
    bool fuzzy = false;
};

// Drops the first and last character, the quotes, and resolves backslash escapes: \n and \t become
// control characters, and another escaped character stands for itself, so \" gives a bare quote.
// Input shorter than two characters gives an empty text.
std::string Unescaped(const std::string& quoted) {
    std::string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            text += quoted[i];
            continue;
        }
        // The loop condition keeps i + 1 inside the text, so this step past the backslash stays in
        // range.
        const char c = quoted[++i];
        text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return text;
}

/// The entries of a .po or .pot file, header left out. Obsolete entries
/// ("#~") come back with an id of "#~" so that a test can see them.
std::vector<PoEntry> ReadPo(const std::filesystem::path& path) {
    // A file that cannot be opened gives no lines and so an empty list, not an error; callers have
    // to notice that themselves.
    std::ifstream in(path);
    std::vector<PoEntry> entries;
    PoEntry entry;
    // Points at the id or the translation last begun, so that a line holding only a quoted string
    // can continue it; null between entries.
    std::string* field = nullptr;
    const auto finish = [&] {
        // The header's id is empty, so it is dropped here, as are the empty entries that repeated
        // blank lines leave. A long text that opens with an empty first line has had its
        // continuation lines appended by now.
        if (!entry.id.empty()) entries.push_back(entry);
        entry = {};
        field = nullptr;
    };
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            finish();
        } else if (line.rfind("#~", 0) == 0) {
            // Each line of an obsolete block sets the same id, so the block comes back as one
            // entry.
            entry.id = "#~";
        } else if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) {
            entry.fuzzy = true;
        } else if (line.rfind("msgid ", 0) == 0) {
            entry.id = Unescaped(line.substr(6));
            field = &entry.id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            entry.str = Unescaped(line.substr(7));
            field = &entry.str;
        } else if (line.rfind('"', 0) == 0 && field != nullptr) {
            *field += Unescaped(line);
        }
    }
    // The last entry may stop at the end of the file with no blank line to close it.
    finish();
    return entries;
}

/// The placeholders of a text, sorted: a translation may reorder them but
/// must keep each one.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Steps over both signs of "%%", so that "%%1" is a literal percent sign and a 1, not a
        // placeholder.
        if (text[i + 1] == '%') {
            ++i;
        } else if (text[i + 1] >= '1' && text[i + 1] <= '9') {
            found.push_back(text.substr(i, 2));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::size_t Count(const std::string& text, char c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

const std::filesystem::path kFolder = LINKAGE_TRANSLATIONS_DIR;

std::vector<std::filesystem::path> Catalogs() {
    std::vector<std::filesystem::path> catalogs;
    for (const auto& file : std::filesystem::directory_iterator(kFolder)) {
        if (file.path().extension() == ".po") catalogs.push_back(file.path());
    }
    // Directory order is unspecified; sorting gives the fixed order in which the language list is
    // compared.
    std::sort(catalogs.begin(), catalogs.end());
    return catalogs;
}

TEST(Catalogs, EveryLanguageOfTheClassHasOne) {
    std::vector<std::string> codes;
    for (const auto& catalog : Catalogs()) codes.push_back(catalog.stem().string());
    EXPECT_EQ(codes, (std::vector<std::string>{"de", "es", "fr", "pt_BR", "zh_CN"}));
}

TEST(Catalogs, TranslateEveryTextOfTheTemplateAndNoOther) {
    std::vector<std::string> template_ids;
    for (const PoEntry& entry : ReadPo(kFolder / "linkage.pot")) template_ids.push_back(entry.id);
    // An unreadable template would come back empty; this stops the test before the catalogs are
    // held against nothing.
    ASSERT_GT(template_ids.size(), 40u);
    for (const auto& catalog : Catalogs()) {
        SCOPED_TRACE(catalog.filename().string());
        std::vector<std::string> ids;
        for (const PoEntry& entry : ReadPo(catalog)) {
            SCOPED_TRACE(entry.id);
            ids.push_back(entry.id);
            EXPECT_NE(entry.id, "#~") << "an obsolete entry is kept";
            EXPECT_FALSE(entry.fuzzy) << "fuzzy: the English changed since it was translated";
            EXPECT_FALSE(entry.str.empty()) << "not translated";
            EXPECT_EQ(Placeholders(entry.str), Placeholders(entry.id)) << entry.str;
            // A paragraph's line breaks may move, but a one-line text
            // stays one line: its control has room for one.
            if (Count(entry.id, '\n') == 0) {
                EXPECT_EQ(Count(entry.str, '\n'), 0u) << entry.str;
            }
        }
        std::vector<std::string> missing, obsolete;
        std::set_difference(template_ids.begin(), template_ids.end(), ids.begin(), ids.end(),
                            std::back_inserter(missing));
        std::set_difference(ids.begin(), ids.end(), template_ids.begin(), template_ids.end(),
                            std::back_inserter(obsolete));
        EXPECT_EQ(missing, std::vector<std::string>{}) << "texts the catalog misses";
        EXPECT_EQ(obsolete, std::vector<std::string>{}) << "texts no longer used";
    }
}

TEST(Catalogs, CompileToTheLookupBothEditionsUse) {
    for (const auto& catalog : Catalogs()) {
        const w::Language language = w::LanguageFor(catalog.stem().string());
        // Stops unless the lookup found this very language; comparing another language's texts
        // would only bury the cause.
        ASSERT_EQ(language.code(), catalog.stem().string());
        for (const PoEntry& entry : ReadPo(catalog)) {
            // Entries without a usable translation are reported by the test above and have no
            // answer to compare here.
            if (entry.fuzzy || entry.str.empty()) continue;
            EXPECT_EQ(language.Translate(entry.id), entry.str) << catalog.filename() << ": " << entry.id;
        }
    }
}

TEST(Catalogs, EnglishAndAnUnknownTextStayAsWritten) {
    const std::string texts[] = {"Simulate", "'%1' is not a valid floating point value", "no such text; [x]", ""};
    for (const std::string& text : texts) {
        EXPECT_EQ(w::Language().Translate(text), text);
        // German must change the two known texts and leave the unknown and the empty one alone, so
        // a lookup that never translates fails too.
        EXPECT_EQ(w::LanguageFor("de").Translate(text) == text, text == "" || text == "no such text; [x]") << text;
    }
}

}  // namespace
