// Both windows in the class's language on the offscreen platform: the
// captions, the instructions and the error box translated, the cover's
// caption following its state, English left exactly as built, and in the
// longer pseudo-language no caption running past its room or into a
// neighbour.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <map>
#include <string>
#include <vector>

#include "Application.h"
#include "Forms.h"
#include "Shape.h"
#include "classroom_texts.h"
#include "pedigree_layout.h"
#include "text_room.h"
#include "translation.h"
#include "window_controls.h"

using linkage::ui::testing::Forms;
namespace w = linkage::window;

namespace {

// Reads the caption from whichever property the widget type keeps it in; check boxes and push
// buttons both come under QAbstractButton. Other widgets, such as edit boxes, give an empty
// string, which pseudoLanguageFitsEveryCaption uses to pass over them.
QString CaptionOf(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) return group->title();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    return {};
}

/// Every control of `controls` with a translated caption: its widget, the
/// room the layout gives it, and where its text may not go.
void CheckCaptionsFit(QWidget& window, std::span<const w::Control> controls, const w::Language& language,
                      bool coverShown = false) {
    for (const w::Control& control : controls) {
        // A control for which TextRoom gives no value is skipped, so the checks below run just for
        // those with a definite width to keep to.
        const std::optional<int> room = w::TextRoom(controls, control);
        if (!room) continue;
        auto* widget = window.findChild<QWidget*>(QString::fromUtf8(control.name.data(), control.name.size()));
        // A failed check returns from this helper alone; the test is marked as failed, but its
        // caller goes on. The name's data() is used as a C string here, so the names in the
        // description must end in a null character.
        QVERIFY2(widget != nullptr, control.name.data());
        // The cover's button names what its next press does.
        const std::string_view english = control.name == "Button2" && window.objectName() == QStringLiteral("Form1")
                                             ? w::CoverButtonCaption(coverShown)
                                             : control.caption;
        // The full translation and the text on the widget are kept apart, because a caption too
        // long for its room may be shown shortened. The checks below measure the shown text and
        // compare the tool tip with the full one.
        const QString full = QString::fromStdString(language.Translate(english));
        const QString shown = CaptionOf(*widget);
        // Measured in the widget's own font, so a caption set smaller to fit is measured at its
        // smaller size. The check after the next keeps that size from falling below the minimum
        // for the control's font.
        const int width = widget->fontMetrics().horizontalAdvance(shown);
        QVERIFY2(width <= *room, qPrintable(QStringLiteral("%1: %2 px in %3").arg(shown).arg(width).arg(*room)));
        QVERIFY2(widget->font().pixelSize() >= w::MinimumFontPixelSize(control.font), control.name.data());
        if (shown != full) {
            // Shortened: the whole text stays within reach.
            QCOMPARE(widget->toolTip(), full);
            QCOMPARE(widget->accessibleName(), full);
        }
        // A label ends before the box it names and within its container.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const auto* named =
                window.findChild<QWidget*>(QString::fromUtf8(control.labelFor.data(), control.labelFor.size()));
            // A label that reaches this point must name a real control in labelFor; an empty or
            // misspelt name ends the check here, before the pointer is used.
            QVERIFY(named != nullptr);
            QVERIFY2(!label->geometry().intersects(named->geometry()), control.name.data());
            QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), control.name.data());
        }
    }
}

}  // namespace

// The tests build their own Forms, so a language set in one does not carry over to the next.
// Functions ending in _data supply the rows for the test of the same name.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void captionsAndInstructionsSpeakTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("simulate");
        QTest::addColumn<QString>("linkage");
        QTest::addColumn<QString>("clearValues");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("firstInstructionLine");
        // The row's name is the language code itself, so a failure says which language broke. The
        // literals are read as UTF-8 when they become QStrings.
        QTest::newRow("de") << "de"
                            << "Simulieren"
                            << "Kopplung"
                            << "Werte löschen"
                            << "Schließen"
                            << "Demonstration zu Kopplung und Kopplungsungleichgewicht";
        QTest::newRow("fr") << "fr"
                            << "Simuler"
                            << "Liaison"
                            << "Remise à zéro"
                            << "Fermer"
                            << "Démonstration de liaison et de déséquilibre de liaison";
        QTest::newRow("es") << "es"
                            << "Simular"
                            << "Ligamiento"
                            << "Borrar valores"
                            << "Cerrar"
                            << "Demostración de ligamiento y desequilibrio de ligamiento";
        QTest::newRow("pt_BR") << "pt_BR"
                               << "Simular"
                               << "Ligação"
                               << "Limpar valores"
                               << "Fechar"
                               << "Demonstração de ligação e desequilíbrio de ligação";
        QTest::newRow("zh_CN") << "zh_CN"
                               << "模拟"
                               << "连锁"
                               << "清除数值"
                               << "关闭"
                               << "连锁与连锁不平衡演示";
    }

    void captionsAndInstructionsSpeakTheLanguage() {
        QFETCH(QString, code);
        Forms forms;
        const w::Language language = w::LanguageFor(code.toStdString());
        // The two windows hold their language separately, so each has to be told.
        forms.form1.SetLanguage(language);
        forms.form2.SetLanguage(language);
        QFETCH(QString, simulate);
        QFETCH(QString, linkage);
        QFETCH(QString, clearValues);
        QFETCH(QString, close);
        QFETCH(QString, firstInstructionLine);
        QCOMPARE(forms.form1.Button1->text(), simulate);
        QCOMPARE(forms.form1.linkagebox->title(), linkage);
        QCOMPARE(forms.form1.clval->text(), clearValues);
        QCOMPARE(forms.form2.Button1->text(), close);
        // Section 0 to 0 between line breaks is the first line of the text.
        QCOMPARE(forms.form2.Memo1->toPlainText().section(QLatin1Char('\n'), 0, 0), firstInstructionLine);
        // Accessible names of the table's cells follow too.
        QCOMPARE(forms.form1.DaMab->accessibleName(),
                 QString::fromStdString(language.Translate("Count of haplotype D M")));
        // The comparison above takes its expected text from Translate itself, so it would also
        // pass if a missing entry came back in English. This line rules that out.
        QVERIFY(forms.form1.DaMab->accessibleName() != QStringLiteral("Count of haplotype D M"));
        CheckCaptionsFit(forms.form1, w::kMainWindowControls, language);
        CheckCaptionsFit(forms.form2, w::kInstructionsWindowControls, language);
    }

    void commandLineChoosesOverTheEnvironment() {
        using Env = std::map<std::string, std::string>;
        // A crafted 60 KB tag, longer than any real one: ignored at once.
        std::string longTag = "zh";
        // Two characters to begin with and two more in each of 30000 rounds make 60002.
        for (int i = 0; i < 30000; ++i) longTag += "-a";
        const std::string longOption = "--language=" + longTag;
        const struct {
            // These are bare pointers, some of them into longTag and longOption. Both strings must
            // stay alive and unchanged for as long as the table is used.
            std::vector<const char*> args;
            Env env;
            const char* code;
        } cases[] = {
            {{"linkage-demo"}, {{"LANG", "de_DE.UTF-8"}}, "de"},
            {{"linkage-demo"}, {{"LANGUAGE", "zh_CN:fr"}, {"LANG", "en_US.UTF-8"}}, "zh_CN"},
            {{"linkage-demo"}, {{"LANGUAGE", "fr"}, {"LANG", "C"}}, "en"},
            {{"linkage-demo", "--language", "pt_BR"}, {{"LANG", "de_DE.UTF-8"}}, "pt_BR"},
            {{"linkage-demo", "-platform", "offscreen", "--language=en-XA"}, {}, "en-XA"},
            {{"linkage-demo", "--language", "en"}, {{"LANG", "de_DE.UTF-8"}}, "en"},
            {{"linkage-demo", "--language", "tlh"}, {{"LANG", "de_DE.UTF-8"}}, "en"},
            {{"linkage-demo", "--language"}, {{"LANG", "es_ES.UTF-8"}}, "es"},
            {{"linkage-demo", "--language", longTag.c_str()}, {{"LANG", "de_DE.UTF-8"}}, "en"},
            {{"linkage-demo", longOption.c_str()}, {}, "en"},
            {{"linkage-demo"}, {{"LANGUAGE", longTag + ":fr"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        };
        // The rows give the order of precedence. The option beats the environment, and an unknown
        // language such as "tlh" gives English without falling back to LANG, while an option with
        // no value is passed over. In LANGUAGE the first usable entry wins, so an overlong tag
        // followed by "fr" gives "fr", but LANG set to "C" turns LANGUAGE off.
        for (const auto& c : cases) {
            // Stands in for getenv and, like it, returns null for a variable that is not set. The
            // pointer it returns belongs to the map in the current row, which outlives the call,
            // and the real environment of the test run has no influence.
            const auto read = [&](const char* name) -> const char* {
                const auto found = c.env.find(name);
                return found == c.env.end() ? nullptr : found->second.c_str();
            };
            // The vector has no closing null entry as a real argv would, so the count alone must
            // bound the reading of the arguments.
            const auto chosen = linkage::ui::ChosenLanguage(static_cast<int>(c.args.size()), c.args.data(), read);
            QCOMPARE(QString::fromUtf8(chosen.code().data(), chosen.code().size()), QString::fromUtf8(c.code));
        }
    }

    void coverCaptionFollowsItsStateInGerman() {
        Forms forms;
        forms.form1.SetLanguage(w::LanguageFor("de"));
        // The caption names what the next press will do. With the cover off at the start it offers
        // to hide the ancestors, after one press to show them, and after two it is back at the
        // first text.
        const QStringList expected = {"Vorfahren ausblenden", "Vorfahren einblenden", "Vorfahren ausblenden"};
        QCOMPARE(forms.form1.Button2->text(), expected[0]);
        for (int press = 1; press <= 2; ++press) {
            forms.form1.Button2->click();
            QCOMPARE(forms.form1.Button2->text(), expected[press]);
        }
    }

    void pedigreeMenuSpeaksTheWindowsLanguage() {
        Forms forms;
        // German comes first and English second on the same windows, so a menu or dialog that kept
        // its texts from the first round would fail in the second.
        for (const char* code : {"de", "en"}) {
            const w::Language language = w::LanguageFor(code);
            forms.form1.SetLanguage(language);
            const auto tr = [&](const char* english) { return QString::fromStdString(language.Translate(english)); };
            // Raises the signal directly at the middle of the pedigree picture, so that the menu
            // opens without a real mouse click.
            emit forms.form1.Panel1->customContextMenuRequested(
                linkage::ui::ToQRect(w::PedigreePictureRect()).center());
            auto* menu = forms.form1.Panel1->findChild<QMenu*>(QStringLiteral("pedigreeMenu"));
            QVERIFY(menu);
            QCOMPARE(menu->findChild<QAction*>(QStringLiteral("copyPedigree"))->text(), tr(w::kCopyPedigree));
            QCOMPARE(menu->findChild<QAction*>(QStringLiteral("savePedigree"))->text(), tr(w::kSavePedigreeAs));
            // The dialog must open without waiting for an answer, because the lines below look for
            // it as soon as trigger returns.
            menu->findChild<QAction*>(QStringLiteral("savePedigree"))->trigger();
            menu->close();
            auto* dialog = forms.form1.Panel1->findChild<QFileDialog*>(QStringLiteral("savePedigreeDialog"));
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), tr(w::kSavePedigreeTitle));
            QCOMPARE(dialog->nameFilters(), QStringList({tr(w::kPngPictures), tr(w::kSvgPictures)}));
            dialog->close();
            // Carries out pending deleteLater requests now, as no event loop runs between the
            // rounds. Otherwise a menu or dialog from the German round that was waiting to be
            // deleted could still be found by name in the English one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Only a translated text shows the menu followed the language.
        QCOMPARE(QString::fromStdString(w::LanguageFor("de").Translate(w::kCopyPedigree)),
                 QStringLiteral("Stammbaum kopieren"));
    }

    void errorBoxSpeaksGerman_data() {
        QTest::addColumn<QString>("theta");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "abc"
                                      << "'abc' ist kein gültiger Gleitkommawert.";
        // What was typed looks like the placeholders of QString::arg. It must appear unchanged in
        // the message and not be filled in by a later substitution.
        QTest::newRow("placeholder typed") << "%1%2"
                                           << "'%1%2' ist kein gültiger Gleitkommawert.";
        // 1e39 is a well-formed number but beyond the largest single-precision value, about
        // 3.4e38, so the message speaks of overflow and not of a bad number.
        QTest::newRow("too large") << "1e39"
                                   << "Gleitkommaüberlauf.";
    }

    void errorBoxSpeaksGerman() {
        QFETCH(QString, theta);
        QFETCH(QString, message);
        Forms forms;
        // The error reporter has a language of its own beside the window's, and this is the one in
        // which the box speaks.
        forms.errors.SetLanguage(w::LanguageFor("de"));
        forms.form1.SetLanguage(w::LanguageFor("de"));
        forms.form1.thetabox->setText(theta);
        forms.form1.Button1->click();
        QCOMPARE(forms.reports.size(), std::size_t{1});
        QCOMPARE(forms.reports[0].text, message);
        // The caption of the box is the program's name, which stays the same in German.
        QCOMPARE(forms.reports[0].caption, QStringLiteral("linkage-demo"));
    }

    void englishLeavesTheWindowAsBuilt() {
        Forms built, chosen;
        // A full locale name with territory and encoding has to come down to plain English just as
        // the bare "en" does. The other Forms is left without any call to SetLanguage for
        // comparison.
        chosen.form1.SetLanguage(w::LanguageFor("en_GB.UTF-8"));
        chosen.form2.SetLanguage(w::LanguageFor("en"));
        chosen.errors.SetLanguage(w::LanguageFor("en"));
        QCOMPARE(chosen.Grab(), built.Grab());
        QCOMPARE(chosen.form1.windowTitle(), built.form1.windowTitle());
        QCOMPARE(chosen.form2.Memo1->toPlainText(), built.form2.Memo1->toPlainText());
        chosen.form1.thetabox->setText(QStringLiteral("x"));
        chosen.form1.Button1->click();
        QCOMPARE(chosen.reports.at(0).text, QStringLiteral("'x' is not a valid floating point value."));
    }

    void pseudoLanguageFitsEveryCaption() {
        Forms forms;
        const w::Language pseudo = w::LanguageFor("en-XA");
        forms.form1.SetLanguage(pseudo);
        forms.form2.SetLanguage(pseudo);
        CheckCaptionsFit(forms.form1, w::kMainWindowControls, pseudo);
        CheckCaptionsFit(forms.form2, w::kInstructionsWindowControls, pseudo);
        // Both states of the cover's button.
        forms.form1.Button2->click();
        // The last argument says that the cover is now shown, so the caption expected of Button2
        // is the one for taking it away.
        CheckCaptionsFit(forms.form1, w::kMainWindowControls, pseudo, true);
        // The longer texts really needed fitting: at least one caption was
        // set smaller and one shortened, so the checks above had work to do.
        int smaller = 0, shortened = 0;
        // A caption counts as smaller when its font lies below the window's own pixel size, and as
        // shortened when it has a tool tip, the place where CheckCaptionsFit also looks for the
        // whole text. One widget can add to both counts.
        for (QWidget* widget : forms.form1.findChildren<QWidget*>()) {
            if (CaptionOf(*widget).isEmpty()) continue;
            smaller += widget->font().pixelSize() < QFontInfo(forms.form1.font()).pixelSize() ? 1 : 0;
            shortened += widget->toolTip().isEmpty() ? 0 : 1;
        }
        QVERIFY(smaller > 0);
        QVERIFY(shortened > 0);
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
