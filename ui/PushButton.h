// The program's push button: Return and Enter press it as Space does, so a
// keyboard user can work both windows, and it never becomes a default button
// that Return would press from elsewhere in the window.
#pragma once

#include <QPushButton>

namespace linkage::ui {

class PushButton : public QPushButton {
    Q_OBJECT

public:
    /// A button with `caption` on `parent`, neither default nor auto-default.
    PushButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/// Shows the focused control's focus mark from the window's first showing,
/// not only after the first Tab. Call once on each top-level window.
void ShowFocusMarkFromStart(QWidget& window);

}  // namespace linkage::ui
