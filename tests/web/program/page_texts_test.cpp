// The page's texts from the module: in English the texts the page's build
// puts into page.html, in another language the translations, and failures
// in the press replies too.
#include "page_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "demo_page.h"
#include "json_text.h"
#include "marked_text.h"

namespace {

namespace w = linkage::window;

// Looks for fragments and not the whole text, so other texts may change without touching this
// test.
TEST(PageTexts, NameTheLanguageAndCarryItsWordsAndRooms) {
    // The codes use an underscore, as in pt_BR, while the tag sent to the page has a hyphen,
    // pt-BR. A fragment that joins several fields also pins their order, as the German button does
    // with its text, room, size and floor.
    const struct {
        const char* code;
        const char* expected[4];
    } cases[] = {
        {"de",
         {R"j("code":"de")j", R"j("text":"Simulieren","room":67,"px":11,"floor":9)j",
          R"j("shown":"Vorfahren einblenden")j", R"j("text":"Kumulierter Verlauf")j"}},
        {"pt_BR",
         {R"j("tag":"pt-BR")j", R"j("label":"Contagem do haplótipo D M")j",
          R"j("id":"Form2_Button1","kind":"pushButton","text":"Fechar")j", R"j("name":"Português (Brasil)")j"}},
        {"en",
         {R"j("code":"en")j", R"j("text":"Simulate")j", R"j("hidden":"Hide ancestors")j",
          R"j("text":"After every press of Simulate: the pooled RF with the theta of each press and its 95% band (RF ± 1.96 SE), and the pooled chi-square with the 5% line at 3.841.")j"}},
    };
    for (const auto& c : cases) {
        const std::string texts = linkage::web::PageTexts(w::LanguageFor(c.code));
        // The message names the language and the fragment, since several of them share one loop.
        for (const char* part : c.expected) EXPECT_NE(texts.find(part), std::string::npos) << c.code << ": " << part;
    }
}

// The language is set before the press, and the error in the reply must be in that language. "abc"
// fails as a number and 1e39 by overflowing single precision, so both kinds of message are
// covered.
TEST(PageTexts, FailuresInPressRepliesFollowThePagesLanguage) {
    const struct {
        const char* code;
        const char* theta;
        const char* error;
    } cases[] = {
        {"de", "abc", "'abc' ist kein gültiger Gleitkommawert."},
        {"fr", "1e39", "Dépassement de capacité en virgule flottante."},
        {"en", "abc", "'abc' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        linkage::web::DemoPage page('.');
        page.SetLanguage(w::LanguageFor(c.code));
        page.Press(c.theta, false);
        // The expected words go through JsonString as well, so the comparison holds however that
        // function writes quotes or accented letters.
        EXPECT_NE(page.PressReply().find("\"error\":" + linkage::web::JsonString(c.error)), std::string::npos)
            << page.PressReply();
    }
}

// The critical value stands inside translated sentences and keeps its point in German too, because
// these texts are made without knowing the page's decimal separator.
TEST(PageTexts, ChartAndTableTextsInEveryLanguageWithTheCriticalValue) {
    const struct {
        const char* code;
        const char* expected[4];
    } cases[] = {
        // English as the charts were always labelled.
        {"en",
         {R"j("chiCriticalSeries":"5% (3.841)")j", R"j("ldDetectedSeries":"LD detected (chi-square > 3.841)")j",
          R"j("bandLowSeries":"95% low")j",
          R"j("historyColumns":["press","RF","theta","95% low","95% high","chi-square"])j"}},
        {"de",
         {R"j("chiCriticalSeries":"5 % (3.841)")j", R"j("ldDetectedSeries":"LD erkannt (Chi-Quadrat > 3.841)")j",
          R"j("rfChartTitle":"Kumulierte RF")j", R"j("showTable":"Zahlen als Tabelle anzeigen")j"}},
        {"zh_CN",
         {R"j("chiCriticalSeries":"5% 界线（3.841）")j", R"j("shareAxis":"班级比例")j",
          R"j("linkageDetectedSeries":"检出连锁（LOD > 3）")j", R"j("highContrast":"高对比度")j"}},
    };
    for (const auto& c : cases) {
        const std::string texts = linkage::web::PageTexts(w::LanguageFor(c.code));
        for (const char* part : c.expected) EXPECT_NE(texts.find(part), std::string::npos) << c.code << ": " << part;
    }
    // The page's first description, before any language is chosen, says
    // what English says.
    const std::string description = linkage::web::PageDescription();
    // Relies on the English case being first in the table; keep it there when adding languages.
    for (const char* part : cases[0].expected) EXPECT_NE(description.find(part), std::string::npos) << part;
}

TEST(PageTexts, PowerStatusInThePagesLanguage) {
    using linkage::web::PowerStatus;
    // The detail matters for a failed run, where it holds the browser's words. If it is empty, the
    // language's own explanation takes its place, so the sentence never ends at the colon.
    const struct {
        const char* code;
        PowerStatus status;
        const char* detail;
        const char* expected;
    } cases[] = {
        {"en", PowerStatus::Running, "", "Running…"},
        {"en", PowerStatus::Cancelled, "", "Cancelled."},
        {"en", PowerStatus::Done, "", "Done: 250 classes of up to 40 pedigrees."},
        {"en", PowerStatus::Failed, "",
         "The power run failed: the browser could not run the computation in the background."},
        // The browser's own words go in as they are, a "%2" in them included.
        {"en", PowerStatus::Failed, "out of memory %2", "The power run failed: out of memory %2."},
        {"de", PowerStatus::Done, "", "Fertig: 250 Klassen mit bis zu 40 Stammbäumen."},
        {"de", PowerStatus::Failed, "",
         "Die Teststärkeberechnung ist fehlgeschlagen: der Browser konnte die Berechnung nicht im Hintergrund "
         "ausführen."},
        {"fr", PowerStatus::Cancelled, "", "Annulé."},
        {"zh_CN", PowerStatus::Running, "", "正在计算…"},
    };
    for (const auto& c : cases) {
        // 250 classes and 40 pedigrees are passed for every status, but among these cases they
        // show up just in the Done texts.
        EXPECT_EQ(linkage::web::PowerStatusText(w::LanguageFor(c.code), c.status, c.detail, 250, 40), c.expected)
            << c.code << " " << static_cast<int>(c.status);
    }
}

TEST(PageTexts, PowerFormProblemsInThePagesLanguage) {
    // N and R are doubles because a form can deliver 2.5, which must be refused with a message and
    // not rounded. The limit applies to the product: 10000000 x 2 is 20000000 pedigrees, twice
    // what is allowed. A theta can fail in two ways: "x" is no number, while "1.5" is a number but
    // no probability.
    const struct {
        const char* code;
        const char* theta;
        double pedigrees, replicates;
        const char* expected;
    } cases[] = {
        {"en", "1.5", 3, 2, "theta '1.5' is not a probability: the power run needs a theta from 0 to 1."},
        {"en", "0.2", 1e7, 2, "N 10000000 x R 2 is too many (at most 10000000 pedigrees in all)."},
        {"de", "x", 3, 2, "'x' ist kein gültiger Gleitkommawert."},
        {"de", "1.5", 3, 2,
         "Theta '1.5' ist keine Wahrscheinlichkeit: Die Teststärkeberechnung braucht ein Theta von 0 bis 1."},
        {"fr", "0.2", 2.5, 2, "N et R doivent être des nombres entiers d'au moins 1."},
        {"zh_CN", "0.2", 1e7, 2, "N 10000000 × R 2 过多（总计最多 10000000 个系谱）。"},
        {"de", "0.2", 3, 2, nullptr},
    };
    for (const auto& c : cases) {
        // An empty optional means that the run may start; otherwise it holds the sentence to show.
        const std::optional<std::string> problem =
            linkage::web::PowerFormProblem(c.theta, '.', c.pedigrees, c.replicates, w::LanguageFor(c.code));
        // A null expectation stands for valid input. It needs its own branch, as a null pointer
        // cannot be compared as text.
        if (c.expected == nullptr) {
            EXPECT_FALSE(problem.has_value()) << *problem;
        } else {
            // The placeholder makes a missing problem fail as an ordinary mismatch, where reading
            // an empty optional would be undefined.
            EXPECT_EQ(problem.value_or("(none)"), c.expected) << c.code << " " << c.theta;
        }
    }
}

}  // namespace
