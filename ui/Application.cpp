#include "Application.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "ErrorReport.h"
#include "Look.h"
#include "Unit1.h"
#include "Unit2.h"

namespace linkage::ui {

namespace {

// Qt reports a window system it cannot open with several warnings and then a
// fatal message that aborts the process. While the application object is
// being made, messages are held back; a fatal one becomes a single line and
// a clean exit with code 1. Qt's handler is a bare function, hence the one
// file-local record.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

struct StartupMessages {
    std::string program;
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
};

StartupMessages* startup = nullptr;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        startup->held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    // The window system's own complaint ("could not connect to display :1")
    // says more than the generic fatal text that follows it.
    QString reason = text.section(QLatin1Char('\n'), 0, 0);
    for (const HeldMessage& message : startup->held) {
        if (message.category.rfind("qt.qpa", 0) == 0) {
            reason = message.text.section(QLatin1Char('\n'), 0, 0);
            break;
        }
    }
    std::fprintf(stderr, "%s: cannot open a window: %s\n", startup->program.c_str(),
                 reason.trimmed().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void ReleaseStartupMessages() {
    qInstallMessageHandler(startup->previous);
    for (const HeldMessage& message : startup->held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    startup = nullptr;
}

std::string ProgramName(const char* argv0) {
    const std::string path = argv0 ? argv0 : "linkage-demo";
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int RunDemo(int& argc, char** argv) {
    StartupMessages messages{ProgramName(argc > 0 ? argv[0] : nullptr), {}, nullptr};
    startup = &messages;
    messages.previous = qInstallMessageHandler(HoldStartupMessage);
    QGuiApplication::setDesktopFileName(QStringLiteral(LINKAGE_APP_ID));
    QApplication app(argc, argv);
    ReleaseStartupMessages();

    PrepareToolkit(app);
    ErrorReport errors(ApplicationTitle(QCoreApplication::applicationFilePath()));
    try {
        TForm1 form1(errors);
        Form1 = &form1;
        TForm2 form2(errors);
        Form2 = &form2;
        form1.show();
        const int code = QApplication::exec();
        Form2 = nullptr;
        Form1 = nullptr;
        return code;
    } catch (const std::exception& error) {
        Form2 = nullptr;
        Form1 = nullptr;
        errors.Report(QString::fromLocal8Bit(error.what()));
        return 1;
    }
}

}  // namespace linkage::ui
