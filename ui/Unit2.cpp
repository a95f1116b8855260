#include "Unit2.h"

#include <QAccessible>

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScroller>

#include "Accessibility.h"
#include "ErrorReport.h"
#include "Look.h"
#include "PushButton.h"
#include "Shape.h"
#include "Translation.h"
#include "instruction_lines.h"
#include "window_controls.h"

namespace linkage::ui {

namespace {

constexpr window::Form kForm = window::kInstructionsWindow;
constexpr window::Control kClose = window::InstructionsControl("Button1");
constexpr window::Control kMemo = window::InstructionsControl("Memo1");

constexpr QPoint kDesignedPosition{kForm.position.x, kForm.position.y};
constexpr QSize kDesignedOuterSize{kForm.width, kForm.height};
constexpr QRect kCloseGeometry{kClose.rect.left, kClose.rect.top, kClose.rect.width, kClose.rect.height};
// The least air kept below and right of "Close" when a frame leaves less.
constexpr int kCloseMargin = 5;

}  // namespace

QStringList InstructionLines() {
    QStringList lines;
    for (const std::string_view line : window::InstructionLines()) {
        lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    }
    return lines;
}

TForm2::TForm2(ErrorReport& errors, QWidget* parent) : QWidget(parent, Qt::Window), errors_(errors) {
    setObjectName(ToQString(kForm.name));
    setWindowTitle(ToQString(kForm.caption));
    setFont(DesignFont(window::FontPixelSize(window::FontRole::Window)));
    // Only the main window ends the program; closing this one hides it.
    setAttribute(Qt::WA_QuitOnClose, false);
    ShowFocusMarkFromStart(*this);
    move(kDesignedPosition);
    resize(kDesignedOuterSize);
    setMinimumSize(kCloseGeometry.right() + 1 + kCloseMargin, kCloseGeometry.bottom() + 1 + kCloseMargin);

    Button1 = new PushButton(ToQString(kClose.caption), this);
    Button1->setObjectName(ToQString(kClose.name));
    Button1->setGeometry(kCloseGeometry);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(ToQString(kMemo.name));
    Memo1->setGeometry(ToQRect(kMemo.rect));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text is longer than its box: a scroll bar shows where the rest is
    // and lets a mouse reach it.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A finger dragged over the text scrolls it, as on a tablet.
    QScroller::grabGesture(Memo1->viewport(), QScroller::TouchGesture);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(InstructionLines().join(QLatin1Char('\n')));
    NameInstructionsWindowControls(*this);

    QWidget::setTabOrder(Button1, Memo1);
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, [this] { errors_.Run([this] { Button1Click(); }); });
}

void TForm2::SetLanguage(const window::Language& language) {
    if (language == window::Language()) return;
    setWindowTitle(Translated(language, kForm.caption));
    TranslateControls(*this, window::kInstructionsWindowControls, language);
    const std::vector<std::string_view> english = window::InstructionLines();
    QStringList lines;
    for (const std::string& line : language.TranslateLines(english)) lines.append(QString::fromStdString(line));
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm2::Button1Click() {
    if (Form2) Form2->hide();
}

void TForm2::ShowInFront() {
    // A minimised window would otherwise stay an icon however often
    // "Instructions" is pressed.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // With a screen reader listening, the window opens on its text, which
    // the reader then reads from where the caret stands (the first line
    // at first); the designed window opens on "Close".
    if (!isVisible() && QAccessible::isActive()) Memo1->setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
}

void TForm2::FitOuterSize(QSize frameExtra) { resize((kDesignedOuterSize - frameExtra).expandedTo(minimumSize())); }

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Up to the designed size everything stands as designed; beyond it the
    // text takes the room and "Close" keeps to the bottom-right corner.
    const QSize grown = (size() - kDesignedOuterSize).expandedTo(QSize(0, 0));
    Memo1->setGeometry(QRect(ToQRect(kMemo.rect).topLeft(), ToQRect(kMemo.rect).size() + grown));
    Button1->setGeometry(kCloseGeometry.translated(grown.width(), grown.height()));
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window, as its close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm2::event(QEvent* event) {
    const bool result = QWidget::event(event);
    // The frame is known once the window is shown where the window system
    // frames at once, or else once the window manager has framed and placed
    // it, which the window hears as a move. Without a window manager there is
    // no frame and the inside is the outer size already.
    const QEvent::Type type = event->type();
    if (!outerSizeFitted_ && isVisible() && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
        const QSize frameExtra = frameGeometry().size() - size();
        if (!frameExtra.isNull()) {
            outerSizeFitted_ = true;
            FitOuterSize(frameExtra);
        }
    }
    return result;
}

}  // namespace linkage::ui
