#include "EditAccessible.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>

namespace linkage::ui {

EditAccessible::EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* EditAccessible::edit() const { return static_cast<QLineEdit*>(widget()); }

QString EditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return edit()->text();
    return QAccessibleWidget::text(t);
}

void EditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    if (!edit()->isReadOnly()) edit()->setText(text);
}

QAccessible::State EditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = edit()->isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
}

void* EditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void EditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    *startOffset = edit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
}

int EditAccessible::selectionCount() const { return edit()->hasSelectedText() ? 1 : 0; }

void EditAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void EditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) edit()->deselect();
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    edit()->setSelection(startOffset, endOffset - startOffset);
}

int EditAccessible::cursorPosition() const { return edit()->cursorPosition(); }

void EditAccessible::setCursorPosition(int position) { edit()->setCursorPosition(position); }

QString EditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) return {};
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

int EditAccessible::characterCount() const { return static_cast<int>(edit()->text().size()); }

QRect EditAccessible::characterRect(int offset) const {
    // Measured from the caret, the one place the edit tells where its
    // (possibly scrolled) text lies.
    const QString text = edit()->text();
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretAt = edit()->cursorPosition();
    const QFontMetrics metrics = edit()->fontMetrics();
    const int from = std::min(offset, caretAt), to = std::max(offset, caretAt);
    const int shift = metrics.horizontalAdvance(text.mid(from, to - from));
    const int x = caret.x() + (offset < caretAt ? -shift : shift);
    const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 0;
    const QRect local(x, caret.y(), width, caret.height());
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

int EditAccessible::offsetAtPoint(const QPoint& point) const {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void EditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The edit scrolls to keep its caret in view.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString EditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // The text has one look from end to end: one run over all of it, for
    // any offset in it, so a reader takes the line as one piece.
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

void EditAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void EditAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void EditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (edit()->isReadOnly()) return;
    QString now = edit()->text();
    const int count = static_cast<int>(now.size());
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, startOffset, count);
    now.replace(startOffset, endOffset - startOffset, text);
    edit()->setText(now);
    edit()->setCursorPosition(startOffset + static_cast<int>(text.size()));
}

namespace {

/// Handles the focus's arrival and departure on its edit itself, with the
/// edit's text control silent meanwhile, so that the selection made on
/// arrival and dropped on departure raises no event of its own.
class QuietFocusFilter : public QObject {
public:
    QuietFocusFilter(QLineEdit& edit, QObject& control) : QObject(&edit), edit_(edit), control_(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &edit_ || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)) return false;
        const bool wasBlocked = control_.blockSignals(true);
        static_cast<QObject&>(edit_).event(event);
        control_.blockSignals(wasBlocked);
        // The control's repaint request was among what stayed silent.
        edit_.update();
        return true;
    }

private:
    QLineEdit& edit_;
    QObject& control_;
};

}  // namespace

void QuietSelectionOnFocus(QLineEdit& edit) {
    // Qt's line edit keeps its text and selection in a child object whose
    // signal reaches assistive technology; nothing else of the edit hangs
    // on that signal while the focus arrives.
    for (QObject* child : edit.children()) {
        if (child->inherits("QWidgetLineControl")) {
            edit.installEventFilter(new QuietFocusFilter(edit, *child));
            return;
        }
    }
}

}  // namespace linkage::ui
