// The instructions window: a fixed, editable text about the demonstration
// and a "Close" button. Created hidden at start-up and only ever hidden and
// shown again, so the text and any edits last for the whole run.
#pragma once

#include <QSize>
#include <QStringList>
#include <QWidget>

#include "translation.h"

class QPlainTextEdit;
class QPushButton;

namespace linkage::ui {

class ErrorReport;

/// The instruction text's 46 lines, trailing blanks included, as the program
/// carries them. Cannot fail (the text is compiled in).
QStringList InstructionLines();

class TForm2 : public QWidget {
    Q_OBJECT

public:
    /// Builds the hidden window with its 46 lines at the designed place.
    /// Closing it through the title bar hides it and never ends the program.
    explicit TForm2(ErrorReport& errors, QWidget* parent = nullptr);

    /// Shows the window's caption, its button and the instructions in
    /// `language`; English leaves them as built. Text the user typed into the
    /// memo is replaced.
    void SetLanguage(const window::Language& language);

    QPushButton* Button1;  // "Close"
    QPlainTextEdit* Memo1;

    /// Hides the window; it keeps its text, edits and caret.
    void Button1Click();

    /// Shows the window, restored if it was minimised, and brings it in
    /// front of the other windows.
    void ShowInFront();

    /// Sizes the inside so that the window with a frame adding `frameExtra`
    /// to its width and height has the designed outer size, but never below
    /// the inside that keeps "Close" whole (a tall title bar then makes the
    /// window taller instead of cutting the button off).
    void FitOuterSize(QSize frameExtra);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ErrorReport& errors_;
    // The window manager tells the frame's size only after the window is
    // first shown; until it has, the outer size is still to be fitted.
    bool outerSizeFitted_ = false;
};

/// The instructions window of the run; set once at start-up.
inline TForm2* Form2 = nullptr;

}  // namespace linkage::ui
