// What a screen reader reads of the program's one-line edits (theta and the
// result boxes). Qt's own interface for a line edit reports its text
// attributes as an empty run at every offset; a screen reader that splits
// the line by those runs speaks the value, then the value again without its
// last character ("0.2" then "0."), so a student hears a wrong number. This
// interface says the same as Qt's in every other respect, and reports the
// whole text as one run, so the value is heard whole and once.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace linkage::ui {

/// The accessible interface of `edit`: role editable text, name as Qt
/// gives it (accessible name, else the buddy label), value its text, the
/// text and editable-text interfaces over its text, caret and selection,
/// and one attribute run from 0 to the end of the text. Cannot fail.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* edit() const;
};

/// Keeps `edit` from reporting the selection it makes when Tab brings the
/// focus to it and drops when the focus leaves: the edit selects its whole
/// text before assistive technology is told of the focus, and a screen
/// reader speaks that selection as news and then the value again with the
/// edit's name; on leaving it says "unselected" before the next control.
/// The selection is still made, dropped and drawn; the screen reader learns
/// of it with the focus. Cannot
/// fail; does nothing if the edit's inner parts are not as expected.
void QuietSelectionOnFocus(QLineEdit& edit);

}  // namespace linkage::ui
