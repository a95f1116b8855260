// What the main window tells assistive technology, read through Qt's own
// accessibility interfaces (the real bus is tests/desktop/accessibility).
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "Accessibility.h"
#include "Forms.h"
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

/// The press's announcement as the boxes show its numbers.
QString FromBoxes(const linkage::ui::TForm1& form) {
    const auto number = [](const QString& text) { return text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1); };
    return QStringLiteral("%1 recombinants, %2 nonrecombinants, RF = %3; haplotypes D M %4, D m %5, d M %6, d m %7; "
                          "chi-square = %8")
        .arg(form.rbox->text(), form.nrbox->text(), number(form.RF->text()), form.DaMab->text(), form.DaMbb->text(),
             form.DbMab->text(), form.DbMbb->text(), number(form.rsq->text()));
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
            {forms.form2.Memo1, "Instructions text"},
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

    void diagramPanelHasTheIndividualsInViewAsChildren() {
        Forms forms;
        auto& form = forms.form1;
        QAccessibleInterface* panel = Interface(form.Panel1);
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Pedigree of five generations of daughter pairs"));
        QCOMPARE(ChildNames(panel, QAccessible::Graphic).size(), 63);
        QCOMPARE(ChildNames(panel, QAccessible::Graphic).front(), QStringLiteral("The founder."));

        form.Button1Click();
        QStringList names = ChildNames(panel, QAccessible::Graphic);
        QCOMPARE(names.size(), 63);
        // The first press pools nothing, so the recombinant daughters are rbox's count.
        const auto recombinant = names.filter(QStringLiteral(", recombinant;")).size();
        QCOMPARE(QString::number(recombinant), form.rbox->text());
        QCOMPARE(panel->text(QAccessible::Description),
                 QStringLiteral("%1 of 62 transmissions recombinant").arg(recombinant));
        for (int n = 0; n < panel->childCount(); ++n) QCOMPARE(panel->indexOfChild(panel->child(n)), n);

        form.Button2Click();
        names = ChildNames(panel, QAccessible::Graphic);
        QCOMPARE(names.size(), 32);
        QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^Generation 5, "))).size(), 32);
        form.Button2Click();
        QCOMPARE(ChildNames(panel, QAccessible::Graphic).size(), 63);
    }

    void aPressIsAnnouncedByTheWindowsNotification() {
        Forms forms;
        auto& form = forms.form1;
        QCOMPARE(ChildNames(Interface(&form), QAccessible::Notification), QStringList{QString()});
        form.Button1Click();
        QCOMPARE(form.Announcement(), FromBoxes(form));
        QCOMPARE(ChildNames(Interface(&form), QAccessible::Notification), QStringList{FromBoxes(form)});
        // A theta that cannot be read changes no box and says nothing of them.
        form.thetabox->setText(QStringLiteral("abc"));
        QVERIFY_THROWS_EXCEPTION(linkage::DemoError, form.Button1Click());
        QCOMPARE(form.Announcement(), QString());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
