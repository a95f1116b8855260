#include "offscreen_application.h"

#include <QApplication>

#include "message_filter.h"

namespace linkage {

bool EnsureOffscreenApplication(std::string* error, const QtStartFailure& onFailure) {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing != nullptr) {
        if (qobject_cast<QApplication*>(existing) != nullptr) return true;
        if (error != nullptr) *error = "plots need a QApplication, but another kind of Qt application is running";
        return false;
    }
    // The environment's platform is meant for windows; a chart needs none,
    // and "wayland" from cron or "xcb" over ssh would abort the process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "linkage-plot";
    static char* argv[] = {name, nullptr};
    // Qt explains a failed start over several warnings before its fatal
    // message; the tool's user gets one line. A command-line tool run without
    // a desktop session has no runtime directory either, and Qt's note about
    // that would only clutter the tool's output.
    std::string reason;
    const qt::MessageFilter quiet([&](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (type == QtFatalMsg) {
            if (onFailure) onFailure(reason.empty() ? line.toStdString() : reason);
            return false;  // Qt aborts
        }
        const char* category = context.category != nullptr ? context.category : "";
        if (type == QtWarningMsg && reason.empty() && std::string_view(category).starts_with("qt.qpa")) {
            reason = line.toStdString();
        }
        return type != QtFatalMsg;
    });
    new QApplication(argc, argv);  // deliberately never deleted
    return true;
}

}  // namespace linkage
