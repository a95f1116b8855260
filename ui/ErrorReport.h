// The one place where a failure raised in a handler ends up: its message
// and a full stop in a critical message box, after which the program runs
// on. Handlers never let an exception reach Qt's event loop.
#pragma once

#include <QString>
#include <exception>
#include <memory>
#include <functional>
#include <utility>

#include "demo_error.h"
#include "translation.h"

class QMessageBox;
class QScreen;

namespace linkage::ui {

/// The application title: the executable's file name without its directory
/// and without anything from its first full stop on, every letter after the
/// first in lower case ("/usr/bin/linkage-demo" gives "linkage-demo",
/// "/opt/LINKAGE-DEMO" gives "Linkage-demo"). Cannot fail.
QString ApplicationTitle(const QString& executablePath);

class ErrorReport {
public:
    /// Receives the caption and the text (message plus ".") of one report.
    using Sink = std::function<void(const QString& caption, const QString& text)>;

    /// Reports go to `sink`; the default shows ShowCriticalBox.
    explicit ErrorReport(QString caption, Sink sink = ShowCriticalBox);

    /// Runs `handler`; whatever it throws is reported and goes no further.
    /// The state the handler left stays as it is.
    template <class Handler>
    void Run(Handler&& handler) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (const DemoError& error) {
            Report(QString::fromStdString(
                window::ShownFailure(language_, error.message(), error.pattern(), error.argument())));
        } catch (const std::exception& error) {
            Report(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            Report(QStringLiteral("Unknown error"));
        }
    }

    /// Shows `message` followed by "." under this report's caption.
    void Report(const QString& message) const;

    const QString& caption() const { return caption_; }

    /// The language a failure's message is shown in from now on.
    void SetLanguage(const window::Language& language) { language_ = language; }

    /// A modal critical box with the stop icon, one OK button and the text
    /// shown as plain text; returns when the user dismisses it.
    static void ShowCriticalBox(const QString& caption, const QString& text);

    /// The box ShowCriticalBox shows, not yet shown. A text too long for the
    /// screen `screen` (the primary one when null) loses the middle to "...",
    /// so that the box and its OK button stay within the screen.
    static std::unique_ptr<QMessageBox> MakeCriticalBox(const QString& caption, const QString& text,
                                                        const QScreen* screen = nullptr);

private:
    QString caption_;
    Sink sink_;
    window::Language language_;
};

}  // namespace linkage::ui
