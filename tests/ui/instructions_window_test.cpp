// The instructions window: its text, where it opens, and that hiding it
// keeps everything for the next showing.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "Forms.h"
#include "Look.h"

using linkage::ui::testing::Forms;

namespace {

// Trailing blanks belong to the lines. Lines 2, 7 and 45 are this program's
// own credit and pointer lines.
const QStringList kLines = {
    "Linkage and Linkage Disequilibrium Demonstration",
    "Linkage & Linkage Disequilibrium teaching demonstration, 2026",
    "",
    "Please see the QORVID site for conceptual explanation of ",
    "this demo:",
    "",
    "See the README that comes with this program.",
    "",
    "A few pointers to this demo: ",
    "",
    "1. Clicking on 'simulate' creates the founder individual, ",
    "whose alleles are passed down through four successive",
    "generations of daughter pairs.",
    "",
    "2. The 'Clear values' box, if unchecked means that the ",
    "linkage and LD statistics will not be reset at zero after ",
    "each simulation. This simulates the situation in which ",
    "multiple pedigrees of this structure are collected and ",
    "analysed. ",
    "",
    "3. To reach significant levels of LD, one must typically",
    "have the 'Clear values' box unchecked and simulate ",
    "a substantial number of pedigrees.",
    "",
    "4. The RF in the linkage box refers to the estimated",
    "recombination fraction.",
    "",
    "5. The 'Hide ancestors' button merely blanks out all ",
    "but the last generation, purely to illustrate that it is only",
    "these individuals who contribute to the linkage ",
    "disequilibrium test, in this instance.",
    "",
    "6. Siblings are treated as unrelated individuals in ",
    "the linkage disequilibrium test - this would not ",
    "be the case in proper analysis. ",
    "",
    "7. Valid ranges for theta are 0 to 0.5",
    "",
    "8. The module tracks all transmissions as recombinant, ",
    "or nonrecombinant and these are marked as such - not",
    "just recombinations that could in practice be inferred from ",
    "the available maker information.",
    "",
    "",
    "linkage-demo, 2026",
    "",
};

QStringList MemoLines(const QPlainTextEdit& memo) {
    QStringList lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) lines << block.text();
    return lines;
}

}  // namespace

class InstructionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { linkage::ui::PrepareToolkit(*qApp); }

    void layoutAndText();
    void firstShowing();
    void hideAndShowKeepEdits();
    void resizingMovesNoControl();
};

void InstructionsWindowTest::layoutAndText() {
    Forms forms;
    const auto& form = forms.form2;
    QCOMPARE(kLines.size(), 46);
    QCOMPARE(MemoLines(*form.Memo1), kLines);
    QCOMPARE(form.windowTitle(), QStringLiteral("Instructions"));
    QCOMPARE(form.Button1->text(), QStringLiteral("Close"));
    QCOMPARE(form.Button1->geometry(), QRect(344, 240, 75, 25));
    QCOMPARE(form.Memo1->geometry(), QRect(8, 8, 409, 225));
    QVERIFY(!form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form.Memo1->wordWrapMode(), QTextOption::WordWrap);
    QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.Memo1->font().pixelSize(), 11);
    QCOMPARE(form.Button1->nextInFocusChain(), static_cast<QWidget*>(form.Memo1));
    // Resizable, with the usual boxes of a top-level window.
    QCOMPARE(form.minimumSize(), QSize(0, 0));
    QVERIFY(!form.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(!form.isVisible());
}

void InstructionsWindowTest::firstShowing() {
    Forms forms;
    forms.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forms.form1));

    forms.form1.Button3->click();
    auto& form = forms.form2;
    QVERIFY(form.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry(), QRect(284, 244, 432, 297));
    QCOMPARE(form.Memo1->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
    QCOMPARE(form.Memo1->verticalScrollBar()->value(), 0);

    // A second press gives the same, single window.
    forms.form1.Button3->click();
    QVERIFY(form.isVisible());
    int shown = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        shown += qobject_cast<const linkage::ui::TForm2*>(window) && window->isVisible();
    QCOMPARE(shown, 1);
    QVERIFY(forms.reports.empty());

    // Where the window system adds a frame, the framed window keeps the
    // designed outer size.
    Forms framed;
    framed.form2.ShowInFront(QSize(8, 27));
    QCOMPARE(framed.form2.size(), QSize(424, 270));
}

void InstructionsWindowTest::hideAndShowKeepEdits() {
    Forms forms;
    auto& form = forms.form2;
    forms.form1.Button3->click();
    QVERIFY(form.isVisible());

    QTextCursor cursor(form.Memo1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("my note"));
    const QString edited = form.Memo1->toPlainText();

    form.Button1->click();  // "Close"
    QVERIFY(!form.isVisible());
    forms.form1.Button3->click();
    QVERIFY(form.isVisible());
    QCOMPARE(form.Memo1->toPlainText(), edited);

    // Closing through the title bar hides the window as well; it stays
    // alive for the next showing.
    QPointer<linkage::ui::TForm2> alive(&form);
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QVERIFY(alive);
    forms.form1.Button3->click();
    QVERIFY(form.isVisible());
    QCOMPARE(form.Memo1->toPlainText(), edited);
}

void InstructionsWindowTest::resizingMovesNoControl() {
    Forms forms;
    auto& form = forms.form2;
    form.ShowInFront();
    for (const QSize size : {QSize(700, 500), QSize(200, 150), QSize(432, 297)}) {
        form.resize(size);
        QCOMPARE(form.Memo1->geometry(), QRect(8, 8, 409, 225));
        QCOMPARE(form.Button1->geometry(), QRect(344, 240, 75, 25));
    }
}

QTEST_MAIN(InstructionsWindowTest)
#include "instructions_window_test.moc"
