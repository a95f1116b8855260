// The instructions window: its text, where it opens, and that hiding it
// keeps everything for the next showing.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "Described.h"
#include "Forms.h"
#include "Look.h"
#include "known_instruction_lines.h"
#include "designed_layout.h"
#include "window_controls.h"

using linkage::ui::testing::Forms;

namespace {

// Takes left, top, width and height straight across, so the right edge a QRect reports is left +
// width - 1. This one is for the reference design; linkage::ui::ToQRect does the same job for the
// window description, and widgetsFollowTheDescription sets the two results against each other.
QRect ToQRect(const linkage::reference::DesignedRect& r) { return {r.left, r.top, r.width, r.height}; }
// Both constants are filled before main runs, and so before QTEST_MAIN has made the application.
// Looking up a designed rectangle must therefore not need a QApplication.
const QRect kCloseRect = ToQRect(linkage::reference::Designed("Form2", "Button1"));
const QRect kMemoRect = ToQRect(linkage::reference::Designed("Form2", "Memo1"));

// Collects one string per text block, which is a paragraph of the document and not a line on the
// screen. A paragraph that word wrap breaks over three rows still counts once, and an empty one
// gives an empty string, so the result can be compared index by index with InstructionLines.
QStringList MemoLines(const QPlainTextEdit& memo) {
    QStringList lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) lines << block.text();
    return lines;
}

}  // namespace

class InstructionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, so the toolkit is prepared before the first
    // Forms is built.
    void initTestCase() { linkage::ui::PrepareToolkit(*qApp); }

    void layoutAndText();
    void widgetsFollowTheDescription();
    void firstShowing();
    void outerSizeWhateverTheFrame_data();
    void outerSizeWhateverTheFrame();
    void minimisedComesBack();
    void hideAndShowKeepEdits();
    void resizingGrowsOnlyTheText();
    void textScrollsAndEscapeCloses();
    void keyboardPressesClose();
};

void InstructionsWindowTest::layoutAndText() {
    Forms forms;
    const auto& form = forms.form2;
    // The whole text is the program's one copy, read through
    // InstructionLines; the known lines must read word for word.
    const QStringList lines = linkage::ui::InstructionLines();
    const auto& known = linkage::test_support::KnownInstructions();
    QCOMPARE(lines.size(), static_cast<qsizetype>(known.lineCount));
    QCOMPARE(MemoLines(*form.Memo1), lines);
    for (const auto& line : known.lines)
        QVERIFY2(lines[line.number - 1] == QString::fromStdString(line.text),
                 qPrintable(QString("line %1").arg(line.number)));
    QCOMPARE(form.windowTitle(), QStringLiteral("Instructions"));
    QCOMPARE(form.Button1->text(), QStringLiteral("Close"));
    QCOMPARE(form.Button1->geometry(), kCloseRect);
    QCOMPARE(form.Memo1->geometry(), kMemoRect);
    QVERIFY(!form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form.Memo1->wordWrapMode(), QTextOption::WordWrap);
    QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(form.Memo1->font().pixelSize(), 11);
    // Tab leads from "Close" to the text. The cast is there because QCOMPARE wants both sides to
    // have the same type, and nextInFocusChain returns a plain QWidget pointer.
    QCOMPARE(form.Button1->nextInFocusChain(), static_cast<QWidget*>(form.Memo1));
    // Resizable, with the usual boxes of a top-level window, but never so
    // small that "Close" is cut off.
    QCOMPARE(form.minimumSize(), QSize(424, 270));
    QVERIFY(!form.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // QIcon has no comparison of its own, so both icons are drawn at 32 by 32 and compared as
    // pictures.
    QCOMPARE(form.windowIcon().pixmap(QSize(32, 32)).toImage(),
             linkage::ui::ProgramIcon().pixmap(QSize(32, 32)).toImage());
    QVERIFY(!form.isVisible());
}

void InstructionsWindowTest::widgetsFollowTheDescription() {
    Forms forms;
    // Two comparisons per control: the built widget against the description, where an empty string
    // from Mismatch means agreement, and then the description's rectangle against the design.
    // Without the second, a wrong number in the description would pass, as the window is held to
    // that same description.
    for (const linkage::window::Control& control : linkage::window::kInstructionsWindowControls) {
        const QString mismatch = linkage::ui::testing::Mismatch(forms.form2, control);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(linkage::ui::ToQRect(control.rect), ToQRect(linkage::reference::Designed("Form2", control.name)));
    }
}

void InstructionsWindowTest::firstShowing() {
    Forms forms;
    forms.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forms.form1));

    forms.form1.Button3->click();
    auto& form = forms.form2;
    QVERIFY(form.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // frameGeometry takes in the window's frame, which geometry() leaves out, so it is the outer
    // rectangle that must match the designed place.
    QCOMPARE(form.frameGeometry(), ToQRect(linkage::reference::kForm2Placed));
    // The block under the viewport's top-left corner is the first one. Together with the scroll
    // bar at zero this shows that the window opens at the start of the text.
    QCOMPARE(form.Memo1->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
    QCOMPARE(form.Memo1->verticalScrollBar()->value(), 0);

    // A second press gives the same, single window.
    forms.form1.Button3->click();
    QVERIFY(form.isVisible());
    // Counts visible TForm2 windows among all top-level widgets of the application. The condition
    // is a bool, so it adds 0 or 1, and a second window made by the second press would bring the
    // sum to 2.
    int shown = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        shown += qobject_cast<const linkage::ui::TForm2*>(window) && window->isVisible();
    QCOMPARE(shown, 1);
    QVERIFY(forms.reports.empty());
}

// The first column is what the frame adds to the width and height in total, the second the inner
// size expected for it. The inner size is the outer 432 x 297 less the frame, but at least the
// minimum of 424 x 270. A frame of 2 x 25 leaves 430 x 272; one of 2 x 60 would leave a height of
// 237, which is raised to 270; one of 30 x 30 would leave 402 x 267, and both are raised.
void InstructionsWindowTest::outerSizeWhateverTheFrame_data() {
    QTest::addColumn<QSize>("frameExtra");
    QTest::addColumn<QSize>("inside");
    QTest::newRow("no frame") << QSize(0, 0) << QSize(432, 297);
    QTest::newRow("openbox") << QSize(2, 25) << QSize(430, 272);
    QTest::newRow("classic dialog frame") << QSize(8, 27) << QSize(424, 270);
    // A taller title bar or wider border would cut "Close" off; the
    // window grows beyond the designed outer size instead.
    QTest::newRow("tall title bar") << QSize(2, 60) << QSize(430, 270);
    QTest::newRow("wide border") << QSize(30, 30) << QSize(424, 270);
}

void InstructionsWindowTest::outerSizeWhateverTheFrame() {
    QFETCH(QSize, frameExtra);
    QFETCH(QSize, inside);
    Forms forms;
    auto& form = forms.form2;
    // The frame's extra size is passed in by hand and the window is not shown, so the result does
    // not depend on the frame of the platform the test runs on.
    form.FitOuterSize(frameExtra);
    QCOMPARE(form.size(), inside);
    QVERIFY(form.rect().contains(form.Button1->geometry()));
}

void InstructionsWindowTest::minimisedComesBack() {
    Forms forms;
    auto& form = forms.form2;
    forms.form1.Button3->click();
    form.showMinimized();
    QVERIFY(form.isMinimized());
    forms.form1.Button3->click();
    QVERIFY(form.isVisible());
    // A minimised window still counts as visible in Qt, so isVisible alone would pass even if the
    // press had left the window minimised.
    QVERIFY(!form.isMinimized());
    QVERIFY(forms.reports.empty());
}

void InstructionsWindowTest::hideAndShowKeepEdits() {
    Forms forms;
    auto& form = forms.form2;
    forms.form1.Button3->click();
    QVERIFY(form.isVisible());

    // This cursor works on the document directly and is separate from the editor's own caret. The
    // note goes to the very end, so the whole instructions stay in front of it in the text
    // compared later.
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
    // A QPointer turns null when its object is destroyed, so this fails if closing the window also
    // deleted it.
    QVERIFY(alive);
    forms.form1.Button3->click();
    QVERIFY(form.isVisible());
    QCOMPARE(form.Memo1->toPlainText(), edited);
}

void InstructionsWindowTest::resizingGrowsOnlyTheText() {
    Forms forms;
    auto& form = forms.form2;
    form.ShowInFront();
    // Up to the designed size nothing moves; beyond it the text grows and
    // "Close" keeps its distance from the bottom-right corner.
    const struct {
        // The size given to the window, and how far it exceeds the designed 432 x 297 in each
        // direction, not counting below zero. For 700 x 500 that is 268 and 203; for 433 x 600 it
        // is 1 and 303.
        QSize size;
        QSize grown;
    } cases[] = {
        {QSize(700, 500), QSize(268, 203)}, {QSize(424, 270), QSize(0, 0)}, {QSize(432, 297), QSize(0, 0)},
        {QSize(433, 600), QSize(1, 303)},
    };
    // The same window goes through all the sizes in turn, starting with a large one. Going back to
    // 424 x 270 must restore the designed rectangles exactly, so growth from an earlier size must
    // not add up.
    for (const auto& c : cases) {
        form.resize(c.size);
        QCOMPARE(form.Memo1->geometry(), QRect(kMemoRect.topLeft(), kMemoRect.size() + c.grown));
        QCOMPARE(form.Button1->geometry(), kCloseRect.translated(c.grown.width(), c.grown.height()));
    }
}

void InstructionsWindowTest::textScrollsAndEscapeCloses() {
    Forms forms;
    auto& form = forms.form2;
    form.ShowInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QScrollBar* bar = form.Memo1->verticalScrollBar();
    QVERIFY2(bar->isVisible() && bar->maximum() > 0, "the text longer than its box shows a scroll bar");
    // The wheel scrolls the text without moving the caret.
    const QPoint centre = form.Memo1->viewport()->rect().center();
    // An angle delta of -120 is one notch of an ordinary wheel, turned to scroll down. The event
    // goes to the viewport, where a scroll area receives its wheel events, and sendEvent returns
    // after it has been handled, so the bar's value can be read on the next line.
    QWheelEvent wheel(centre, form.Memo1->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.Memo1->viewport(), &wheel);
    QVERIFY(bar->value() > 0);
    QCOMPARE(form.Memo1->textCursor().position(), 0);
    // When the window grows enough for the whole text, the scroll bar goes.
    form.resize(700, 1000);
    // The bar may disappear a little after the resize, so this checks repeatedly for a while
    // instead of once.
    QTRY_VERIFY(!bar->isVisible());
    form.resize(432, 297);
    // With the focus in the editor, Escape has to close the window from inside the text, not just
    // from the button.
    form.Memo1->setFocus();
    QTest::keyClick(form.Memo1, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QVERIFY(forms.reports.empty());
}

void InstructionsWindowTest::keyboardPressesClose() {
    Forms forms;
    auto& form = forms.form2;
    // Return and Enter (main keyboard and keypad) press the focused "Close",
    // as Space does; other keys and a held key's repeats press nothing.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool presses;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true}, {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, Qt::NoModifier, true},  {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        // Each round starts from a shown window: this brings it back if the last key closed it and
        // leaves it open if the last key did nothing.
        forms.form1.Button3->click();
        QVERIFY(form.isVisible());
        QTest::keyClick(form.Button1, c.key, c.modifiers);
        // The window must be visible exactly when the key does not press the button. After Return,
        // presses is true and the window has to be hidden; after Ctrl+Return, presses is false and
        // it has to stay.
        QVERIFY2(form.isVisible() != c.presses, qPrintable(QKeySequence(c.key | c.modifiers).toString()));
    }
    forms.form1.Button3->click();
    // The last argument marks the event as an auto-repeat, as sent while a key is held down.
    // QTest::keyClick makes no such event, so it is built and sent by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(form.Button1, &repeat);
    QVERIFY(form.isVisible());
    QVERIFY(forms.reports.empty());
}

// Makes the QApplication and runs the private slots. The moc output is included below because the
// Q_OBJECT class is declared in a .cpp file and no header carries it.
QTEST_MAIN(InstructionsWindowTest)
#include "instructions_window_test.moc"
