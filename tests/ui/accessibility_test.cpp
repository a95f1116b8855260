// What the main window tells assistive technology, read through Qt's own
// accessibility interfaces (the real bus is tests/desktop/accessibility).
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "Accessibility.h"
#include "Forms.h"
#include "PedigreeDiagram.h"
#include "pedigree_layout.h"
#include "demo_error.h"

using linkage::ui::testing::Forms;

namespace {

QAccessibleInterface* Interface(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

/// The children of `iface` with `role`, by name.
QStringList ChildNames(QAccessibleInterface* iface, QAccessible::Role role) {
    QStringList names;
    for (int n = 0; n < iface->childCount(); ++n) {
        QAccessibleInterface* child = iface->child(n);
        if (child && child->role() == role) names << child->text(QAccessible::Name);
    }
    return names;
}

/// The names of the notifications in `statusLine` that show.
QStringList Shown(QAccessibleInterface* statusLine) {
    QStringList names;
    for (int n = 0; n < statusLine->childCount(); ++n) {
        QAccessibleInterface* child = statusLine->child(n);
        const bool inPlace = child->role() == QAccessible::Notification && child->parent() == statusLine &&
                             statusLine->indexOfChild(child) == n;
        if (!inPlace) names << QStringLiteral("(child %1 out of place)").arg(n);
        if (!child->state().invisible) names << child->text(QAccessible::Name);
    }
    return names;
}

/// The press's announcement as the boxes show its numbers (none of the
/// presses here lands near the 5% line, so its two decimals decide).
QString FromBoxes(const linkage::ui::TForm1& form) {
    const auto number = [](const QString& text) { return text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1); };
    const QString verdict = number(form.rsq->text()).toDouble() > 3.841
                                ? QStringLiteral("above the 5% line 3.84: association detected")
                                : QStringLiteral("below the 5% line 3.84: not detected");
    return QStringLiteral("%1 recombinants, %2 nonrecombinants, RF = %3; haplotypes D M %4, D m %5, d M %6, d m %7; "
                          "chi-square = %8, %9")
        .arg(form.rbox->text(), form.nrbox->text(), number(form.RF->text()), form.DaMab->text(), form.DaMbb->text(),
             form.DbMab->text(), form.DbMbb->text(), number(form.rsq->text()), verdict);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { linkage::ui::InstallAccessibleFactory(); }

    void editsAndBoxesAreNamedAsASightedReaderPairsThem() {
        Forms forms;
        auto& form = forms.form1;
        const std::pair<QWidget*, const char*> cases[] = {
            {form.thetabox, "Recombination fraction (theta)"},
            {form.rbox, "Number of recombinants"},
            {form.nrbox, "Number of nonrecombinants"},
            {form.DaMab, "Count of haplotype D M"},
            {form.DaMbb, "Count of haplotype D m"},
            {form.DbMab, "Count of haplotype d M"},
            {form.DbMbb, "Count of haplotype d m"},
            {form.rsq, "chi-square = "},
            {forms.form2.Memo1, "Instructions"},
        };
        for (const auto& [widget, name] : cases) {
            QCOMPARE(Interface(widget)->text(QAccessible::Name), QString::fromUtf8(name));
        }
        QVERIFY(Interface(form.Label9)->state().invisible);
        QCOMPARE(Interface(&form)->role(), QAccessible::Window);
        QCOMPARE(Interface(&forms.form2)->role(), QAccessible::Window);
        form.Button1Click();
        QCOMPARE(Interface(form.rsq)->text(QAccessible::Name), QStringLiteral("chi-square = 2.67"));
    }

    void everyEditReadsItsWholeTextAsOneRun() {
        Forms forms;
        auto& form = forms.form1;
        form.Button1Click();
        for (QLineEdit* edit : {form.thetabox, form.rbox, form.nrbox, form.DaMab, form.DaMbb, form.DbMab, form.DbMbb}) {
            QAccessibleInterface* iface = Interface(edit);
            QCOMPARE(iface->role(), QAccessible::EditableText);
            QAccessibleTextInterface* text = iface->textInterface();
            QVERIFY(text != nullptr);
            const QString value = edit->text();
            QVERIFY(!value.isEmpty());
            QCOMPARE(iface->text(QAccessible::Value), value);
            QCOMPARE(text->text(0, text->characterCount()), value);
            // A screen reader splits the line at the runs' ends: any offset,
            // the caret's after the last character too, lies in one run
            // over all of it.
            for (int offset = 0; offset <= value.size(); ++offset) {
                int start = -2, end = -2;
                text->attributes(offset, &start, &end);
                QCOMPARE(std::pair(start, end), std::pair(0, static_cast<int>(value.size())));
            }
        }
        // Typed through the interface as through the keys.
        QAccessibleInterface* theta = Interface(form.thetabox);
        theta->editableTextInterface()->replaceText(0, 3, QStringLiteral("0.35"));
        QCOMPARE(form.thetabox->text(), QStringLiteral("0.35"));
        QCOMPARE(theta->textInterface()->cursorPosition(), 4);
        form.thetabox->setSelection(1, 2);
        int start = 0, end = 0;
        theta->textInterface()->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
    }

    void diagramHasTheIndividualsInViewAsChildren() {
        Forms forms;
        auto& form = forms.form1;
        // The diagram's own object carries its name; the panel that holds
        // Simulate and the other controls says nothing on their behalf.
        QCOMPARE(Interface(form.Panel1)->text(QAccessible::Name), QString());
        QAccessibleInterface* diagram = Interface(form.pedigreeDiagram);
        QCOMPARE(diagram->text(QAccessible::Name), QStringLiteral("Pedigree of five generations of daughter pairs"));
        QCOMPARE(diagram->role(), QAccessible::List);
        QCOMPARE(ChildNames(diagram, QAccessible::ListItem).size(), 63);
        QCOMPARE(ChildNames(diagram, QAccessible::ListItem).front(), QStringLiteral("The founder."));

        form.Button1Click();
        QStringList names = ChildNames(diagram, QAccessible::ListItem);
        QCOMPARE(names.size(), 63);
        // The first press pools nothing, so the recombinant daughters are rbox's count.
        const auto recombinant = names.filter(QStringLiteral(", recombinant;")).size();
        QCOMPARE(QString::number(recombinant), form.rbox->text());
        QCOMPARE(diagram->text(QAccessible::Description),
                 QStringLiteral("%1 of 62 transmissions recombinant").arg(recombinant));
        for (int n = 0; n < diagram->childCount(); ++n) QCOMPARE(diagram->indexOfChild(diagram->child(n)), n);

        form.Button2Click();
        names = ChildNames(diagram, QAccessible::ListItem);
        QCOMPARE(names.size(), 32);
        QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^Generation 5, "))).size(), 32);
        form.Button2Click();
        QCOMPARE(ChildNames(diagram, QAccessible::ListItem).size(), 63);
    }

    void theKeyboardWalksTheDiagramAfterTheDesignedTabOrder() {
        Forms forms;
        auto& form = forms.form1;
        form.Button1Click();
        // The designed order is left as it was; the diagram follows its end
        // and leads back to its start.
        QWidget* diagram = form.pedigreeDiagram;
        QWidget* before = diagram->previousInFocusChain();
        while (before->focusPolicy() == Qt::NoFocus) before = before->previousInFocusChain();
        QCOMPARE(before, static_cast<QWidget*>(form.Button3));
        QCOMPARE(diagram->focusPolicy(), Qt::TabFocus);
        QVERIFY(diagram->testAttribute(Qt::WA_TransparentForMouseEvents));

        const auto at = [&] { return linkage::GenerationPosition(form.pedigreeDiagram->Current()); };
        const auto key = [&](Qt::Key k) { QTest::keyClick(diagram, k); };
        struct Step {
            Qt::Key key;
            int g, i;
        };
        // Down a generation to the first daughter, along the row, up to the
        // mother, Home to the founder; keys that lead nowhere stay.
        const Step walk[] = {{Qt::Key_Down, 1, 1},  {Qt::Key_Right, 1, 2}, {Qt::Key_Right, 1, 2}, {Qt::Key_Down, 2, 3},
                             {Qt::Key_Down, 3, 5},  {Qt::Key_Left, 3, 4},  {Qt::Key_Up, 2, 2},    {Qt::Key_Home, 0, 1},
                             {Qt::Key_Up, 0, 1},    {Qt::Key_Left, 0, 1}};
        for (const Step& step : walk) {
            key(step.key);
            QCOMPARE(std::pair(at().g, at().i), std::pair(step.g, step.i));
        }
        // Under the cover only the last generation is reached.
        form.Button2Click();
        QCOMPARE(std::pair(at().g, at().i), std::pair(5, 1));
        key(Qt::Key_Up);
        QCOMPARE(std::pair(at().g, at().i), std::pair(5, 1));
        key(Qt::Key_Right);
        QCOMPARE(std::pair(at().g, at().i), std::pair(5, 2));
        key(Qt::Key_Home);
        QCOMPARE(std::pair(at().g, at().i), std::pair(5, 1));
    }

    void theFocusMarkShowsOnlyWhileTheDiagramHasTheFocus() {
        Forms forms;
        auto& form = forms.form1;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Button1Click();
        const QImage designed = forms.Grab();
        form.pedigreeDiagram->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.pedigreeDiagram, Qt::Key_Down);
        const QImage focused = forms.Grab();
        // The mark frames generation 1's first block, and nothing else of
        // the diagram changes (Simulate, which had the focus, loses its
        // focus frame).
        const linkage::window::Point block = linkage::window::BlockOrigin(1, 1);
        const QRect mark = QRect(block.x - 3, block.y - 3, 22, 22).translated(form.Panel1->pos());
        const QRect diagram = form.pedigreeDiagram->geometry().translated(form.Panel1->pos());
        int changed = 0;
        for (int y = diagram.top(); y <= diagram.bottom(); ++y) {
            for (int x = diagram.left(); x <= diagram.right(); ++x) {
                if (designed.pixel(x, y) == focused.pixel(x, y)) continue;
                ++changed;
                QVERIFY2(mark.contains(x, y), qPrintable(QStringLiteral("pixel %1, %2 changed").arg(x).arg(y)));
            }
        }
        QVERIFY(changed > 20);
        form.Button1->setFocus(Qt::OtherFocusReason);
        QCOMPARE(forms.Grab(), designed);
    }

    void aPressIsAnnouncedByTheWindowsNotification() {
        Forms forms;
        auto& form = forms.form1;
        // In the window's status line, whose notifications a screen reader
        // says without a role word before them.
        QAccessibleInterface* window = Interface(&form);
        QAccessibleInterface* statusLine = window->child(window->childCount() - 1);
        QCOMPARE(statusLine->role(), QAccessible::StatusBar);
        QCOMPARE(window->indexOfChild(statusLine), window->childCount() - 1);
        QCOMPARE(statusLine->parent(), window);
        QCOMPARE(Shown(statusLine), QStringList());
        // Quick presses each show a notification of their own, which keeps
        // its text while the next shows, so none is taken for a repeat.
        QList<QAccessibleInterface*> shownBy;
        QStringList said;
        for (int press = 0; press < 6; ++press) {
            form.Button1Click();
            QCOMPARE(form.Announcement(), FromBoxes(form));
            QCOMPARE(Shown(statusLine), QStringList{FromBoxes(form)});
            said << FromBoxes(form);
            for (int n = 0; n < statusLine->childCount(); ++n) {
                if (!statusLine->child(n)->state().invisible) shownBy << statusLine->child(n);
            }
        }
        for (int press = 1; press < 6; ++press) QVERIFY(shownBy[press] != shownBy[press - 1]);
        // The last two presses reused none of the notifications of the two
        // before them.
        QCOMPARE(shownBy[2]->text(QAccessible::Name), said[2]);
        QCOMPARE(shownBy[3]->text(QAccessible::Name), said[3]);
        // A theta that cannot be read changes no box and says nothing of them.
        form.thetabox->setText(QStringLiteral("abc"));
        QVERIFY_THROWS_EXCEPTION(linkage::DemoError, form.Button1Click());
        QCOMPARE(form.Announcement(), QString());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
