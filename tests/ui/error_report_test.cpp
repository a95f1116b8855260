// The error report: the application title, the one place that shows
// failures, and the real critical box.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "ErrorReport.h"
#include "Forms.h"
#include "Look.h"
#include "demo_error.h"
#include "window_controls.h"

using linkage::ui::ErrorReport;

namespace {

// Checks how failures reach the user: which caption a program path yields, what text each kind of
// exception turns into, and whether the critical box made from it stays readable and on the
// screen. Some cases give the report a callback or build the box directly; others press the form's
// button and meet a real modal box. For those, a SeenBox is filled by a timer callback queued
// before the press, because the press does not return while the box is open. The theta box's
// capacity is tested along that same path.
struct SeenBox {
    bool seen = false;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool modal = false;
};

/// Reads the next modal message box once it is open, then presses its OK.
void CloseNextBox(SeenBox& seen) {
    // Must be queued before the press that fails: the zero timer fires in the event loop the modal
    // box runs, while the caller is still blocked in its click. The lambda holds a reference, so
    // the SeenBox has to outlive that press. With no message box open, seen stays false, which the
    // callers check.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Everything is copied before OK is clicked, since the click ends the box.
        seen = {true,          box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->textFormat(),
                box->isModal()};
        box->button(QMessageBox::Ok)->click();
    });
}

}  // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { linkage::ui::PrepareToolkit(*qApp); }

    void applicationTitle_data();
    void applicationTitle();
    void everyFailureIsReported();
    void realBoxAndTheRunGoesOn();
    void longTextKeepsTheBoxOnScreen_data();
    void longTextKeepsTheBoxOnScreen();
    void thetaBoxHoldsTheDescribedCapacity_data();
    void thetaBoxHoldsTheDescribedCapacity();
};

void ErrorReportTest::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/linkage-demo"
                               << "linkage-demo";
    QTest::newRow("upper case") << "/opt/LINKAGE-DEMO"
                                << "Linkage-demo";
    QTest::newRow("first full stop") << "/tmp/Linkage.Demo.bin"
                                     << "Linkage";
    QTest::newRow("no directory") << "linkage-demo"
                                  << "linkage-demo";
    QTest::newRow("nothing before the stop") << "/tmp/.demo"
                                             << "";
}

void ErrorReportTest::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(linkage::ui::ApplicationTitle(path), title);
}

// Four failing runs must give exactly four texts, in order, and the run that succeeds none. Each
// message gains a full stop, and the thrown int, which carries no message, becomes "Unknown
// error."
void ErrorReportTest::everyFailureIsReported() {
    QStringList texts;
    ErrorReport report(QStringLiteral("linkage-demo"),
                       [&texts](const QString& caption, const QString& text) { texts << caption + "|" + text; });
    bool ranToTheEnd = false;
    report.Run([&] { ranToTheEnd = true; });
    report.Run([] { throw linkage::DemoError("Floating point overflow"); });
    // The length is explicit because construction from the bare literal would stop at the NUL,
    // after two characters. The quoted part has 5 characters and the rest 36, hence 41.
    const std::string withNul("'a\0b' is not a valid floating point value", 41);
    report.Run([&] { throw linkage::DemoError(withNul); });
    report.Run([] { throw std::runtime_error("out of memory"); });
    report.Run([] { throw 42; });
    QVERIFY(ranToTheEnd);
    QCOMPARE(texts, QStringList({"linkage-demo|Floating point overflow.",
                                 "linkage-demo|" + QString::fromStdString(withNul) + ".", "linkage-demo|out of memory.",
                                 "linkage-demo|Unknown error."}));
}

void ErrorReportTest::realBoxAndTheRunGoesOn() {
    ErrorReport report(QStringLiteral("linkage-demo"));
    linkage::ui::TForm1 form(report);
    linkage::ui::Form1 = &form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    SeenBox seen;
    // Markup on purpose: with automatic format detection the box could show a bold x instead of
    // the typed tags, so the format is checked below as well as the text.
    form.thetabox->setText(QStringLiteral("<b>x</b>"));
    CloseNextBox(seen);
    form.Button1->click();  // returns once the box is dismissed
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, QStringLiteral("linkage-demo"));
    QCOMPARE(seen.text, QStringLiteral("'<b>x</b>' is not a valid floating point value."));
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(seen.modal);
    QCOMPARE(form.rbox->text(), QString());

    // The run goes on: the next press is the first pedigree.
    form.thetabox->setText(QStringLiteral("0.2"));
    form.Button1->click();
    QCOMPARE(form.rbox->text(), QStringLiteral("10"));
    QCOMPARE(form.rsq->text(), QStringLiteral("Chi = 2.67"));
    // The form is local to this test, so the global pointer must not outlast it.
    linkage::ui::Form1 = nullptr;
}

void ErrorReportTest::longTextKeepsTheBoxOnScreen_data() {
    QTest::addColumn<QString>("theta");
    QTest::addColumn<bool>("elided");
    QTest::newRow("ordinary") << "0.2x" << false;
    QTest::newRow("a line's worth") << QString(30, QLatin1Char('9')) << false;
    QTest::newRow("a megabyte of digits") << QString(1 << 20, QLatin1Char('7')) << true;
    QTest::newRow("a megabyte of words") << QStringLiteral("abc ").repeated(1 << 18) << true;
    QTest::newRow("wide characters") << QString::fromUtf8("\xe5\xaf\xac").repeated(5000) << true;
    // Each four-byte UTF-8 sequence becomes two UTF-16 units, 10000 in all, so a careless cut
    // could fall inside a pair.
    QTest::newRow("emoji, never split") << QString::fromUtf8("\xf0\x9f\xa7\xac").repeated(5000) << true;
}

void ErrorReportTest::longTextKeepsTheBoxOnScreen() {
    QFETCH(QString, theta);
    QFETCH(bool, elided);
    const QString text = "'" + theta + "' is not a valid floating point value.";
    // Shown rather than run modally, so the test keeps control and can measure the box without a
    // timer to close it.
    const auto box = ErrorReport::MakeCriticalBox(QStringLiteral("linkage-demo"), text);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));

    // The box and its OK button lie within the screen.
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(screen.contains(box->frameGeometry()),
             qPrintable(QString("box %1 x %2").arg(box->frameGeometry().width()).arg(box->frameGeometry().height())));
    const QAbstractButton* ok = box->button(QMessageBox::Ok);
    QVERIFY(ok->isVisible());
    QVERIFY(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));

    // Ordinary texts read as given; a very long one loses only its middle.
    const QString shown = box->text();
    if (!elided) {
        QCOMPARE(shown, text);
        return;
    }
    QCOMPARE(shown.count(QStringLiteral("...")), 1);
    const QString head = shown.section(QStringLiteral("..."), 0, 0);
    // Takes all that follows the first three dots; the message's own single full stop does not
    // count as a separator.
    const QString tail = shown.section(QStringLiteral("..."), 1);
    QVERIFY(head.size() > 20);
    QVERIFY(text.startsWith(head));
    QVERIFY(text.endsWith(tail));
    QVERIFY(tail.endsWith(QStringLiteral("' is not a valid floating point value.")));
    // A cut inside a surrogate pair would leave its high half at the end of the head or its low
    // half at the start of the tail.
    QVERIFY(!head.back().isHighSurrogate());
    QVERIFY(!tail.front().isLowSurrogate());
}

void ErrorReportTest::thetaBoxHoldsTheDescribedCapacity_data() {
    constexpr int capacity = linkage::window::kEditBoxCapacity;
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("typed to the brim") << capacity << false;
    QTest::newRow("one more, set") << capacity + 1 << false;
    QTest::newRow("one more, pasted") << capacity + 1 << true;
    QTest::newRow("a megabyte, pasted") << (1 << 20) << true;
}

void ErrorReportTest::thetaBoxHoldsTheDescribedCapacity() {
    QFETCH(int, length);
    QFETCH(bool, pasted);
    ErrorReport report(QStringLiteral("linkage-demo"));
    linkage::ui::TForm1 form(report);
    linkage::ui::Form1 = &form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.thetabox->maxLength(), linkage::window::kEditBoxCapacity);

    // An invalid text: its start and end tell whether the box cut it.
    const QString text = "<" + QString(length - 2, QLatin1Char('a')) + ">";
    if (pasted) {
        // Inserting replaces the selection; without it, text already in the box would use up part
        // of the capacity.
        form.thetabox->selectAll();
        form.thetabox->insert(text);
    } else {
        form.thetabox->setText(text);
    }
    const QString held = text.left(linkage::window::kEditBoxCapacity);
    QCOMPARE(form.thetabox->text(), held);

    SeenBox seen;
    CloseNextBox(seen);
    form.Button1->click();
    QVERIFY(seen.seen);
    // Even a text exactly at the capacity is long enough to lose its middle in the box, so each
    // row expects the dots.
    QCOMPARE(seen.text.count(QStringLiteral("...")), 1);
    QVERIFY(seen.text.startsWith(QStringLiteral("'<aaa")));
    // At exactly the capacity the ">" survives, and the quoted text ends in aaa>'. With one
    // character more, the ">" is what the box cuts off, leaving aaa'.
    QVERIFY(seen.text.endsWith((length > held.size() ? QStringLiteral("aaa'") : QStringLiteral("aaa>'")) +
                               QStringLiteral(" is not a valid floating point value.")));
    QCOMPARE(form.rbox->text(), QString());
    linkage::ui::Form1 = nullptr;
}

QTEST_MAIN(ErrorReportTest)
#include "error_report_test.moc"
