#include "offscreen_application.h"

#include <QApplication>

#include "message_filter.h"

namespace linkage {

bool EnsureOffscreenApplication(std::string* error) {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing != nullptr) {
        if (qobject_cast<QApplication*>(existing) != nullptr) return true;
        if (error != nullptr) *error = "plots need a QApplication, but another kind of Qt application is running";
        return false;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "linkage-plot";
    static char* argv[] = {name, nullptr};
    // A command-line tool run without a desktop session has no runtime
    // directory; Qt's note about it would only clutter the tool's output.
    const qt::MessageFilter quiet([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        return type == QtWarningMsg && text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"));
    });
    new QApplication(argc, argv);  // deliberately never deleted
    return true;
}

}  // namespace linkage
