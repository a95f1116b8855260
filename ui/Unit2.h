// The instructions window: a fixed, editable text about the demonstration
// and a "Close" button. Created hidden at start-up and only ever hidden and
// shown again, so the text and any edits last for the whole run.
#pragma once

#include <QSize>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace linkage::ui {

class ErrorReport;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    /// Builds the hidden window with its 46 lines at the designed place.
    /// Closing it through the title bar hides it and never ends the program.
    explicit TForm2(ErrorReport& errors, QWidget* parent = nullptr);

    QPushButton* Button1;  // "Close"
    QPlainTextEdit* Memo1;

    /// Hides the window; it keeps its text, edits and caret.
    void Button1Click();

    /// Shows the window and brings it in front of the other windows. The
    /// first time, `frameExtra` (what the window system's frame adds to a
    /// window's width and height) is taken off the client area so that the
    /// framed window has the designed outer size.
    void ShowInFront(QSize frameExtra = {});

private:
    ErrorReport& errors_;
    bool shownBefore_ = false;
};

/// The instructions window of the run; set once at start-up.
inline TForm2* Form2 = nullptr;

}  // namespace linkage::ui
