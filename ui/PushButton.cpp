#include "PushButton.h"

#include <QKeyEvent>

namespace linkage::ui {

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad comes with the keypad modifier.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // One press, one click, as with Space: holding the key down must not
        // run Simulate over and over.
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

namespace {

// The style draws the mark only in a window whose focus has moved by
// keyboard, and Qt forgets that each time the window is shown; a window of
// this program counts as such from every showing on.
class FocusMarkKeeper : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

}  // namespace

void ShowFocusMarkFromStart(QWidget& window) {
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    window.installEventFilter(new FocusMarkKeeper(&window));
}

}  // namespace linkage::ui
