#include "Accessibility.h"
#include "Application.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "Classroom.h"
#include "ErrorReport.h"
#include "ScreenFit.h"
#include "Look.h"
#include "Unit1.h"
#include "Unit2.h"
#include "message_filter.h"
#include "signal_cleanup.h"
#include "presentation_texts.h"
#include "window_controls.h"
#include "translation.h"

namespace linkage::ui {

namespace {

// Qt's complaint echoes QT_QPA_PLATFORM, which may hold anything: control
// characters would drive the terminal, invisible marks (bidirectional
// controls, zero-width characters, a byte-order mark) reorder or hide the
// line. Each becomes "\xHH" per UTF-8 byte, and a backslash is doubled so
// that a typed "\x1b" differs from an escape.
QString Escaped(const QString& text) {
    QString shown;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        const auto category = QChar::category(c);
        if (c == U'\\') {
            shown += QStringLiteral("\\\\");
        } else if (category == QChar::Other_Control || category == QChar::Other_Format) {
            for (const char byte : character.toUtf8()) {
                shown += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'));
            }
        } else {
            shown += character;
        }
    }
    return shown;
}

// Qt reports a window system it cannot open with several warnings and then a
// fatal message that aborts the process. While the application object is
// being made, messages are held back; a fatal one becomes a single line and
// a clean exit with code 1.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

class StartupMessages {
public:
    explicit StartupMessages(std::string program)
        : program_(std::move(program)),
          filter_([this](QtMsgType type, const QMessageLogContext& context, const QString& text) {
              Hold(type, context, text);
              return true;
          }) {}

    /// Ends the holding and passes every held message on, in order.
    void Release() {
        filter_.reset();
        for (const HeldMessage& message : held_) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
            qt_message_output(message.type, context, message.text);
        }
        held_.clear();
    }

private:
    void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtFatalMsg) {
            held_.push_back({type, context.category ? context.category : "", text});
            return;
        }
        // The window system's own complaint ("could not connect to display
        // :1") says more than the generic fatal text that follows it.
        QString reason = text.section(QLatin1Char('\n'), 0, 0);
        for (const HeldMessage& message : held_) {
            if (message.category.rfind("qt.qpa", 0) == 0) {
                reason = message.text.section(QLatin1Char('\n'), 0, 0);
                break;
            }
        }
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program_.c_str(),
                     Escaped(reason.trimmed()).toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }

    std::string program_;
    std::vector<HeldMessage> held_;
    std::optional<linkage::qt::MessageFilter> filter_;
};

std::string ProgramName(const char* argv0) {
    const std::string path = argv0 ? argv0 : "linkage-demo";
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For a terminal and for the manual page made from it; Qt is not started,
// so it works with no display.
constexpr char kHelp[] = R"(Usage: linkage-demo [--classroom] [--threads T] [--high-contrast] [--language CODE] [QT-OPTION]...

The linkage demonstration's window: set the recombination fraction theta,
press "Simulate" and watch a founder's alleles pass down five generations
of daughter pairs, recombinant transmissions ringed, the recombination
fraction estimated and linkage disequilibrium tested with a chi-square.
The instructions window says more; linkage-batch runs the same presses
without a window.

Options:
  -h, --help      this text, without opening a window
  --classroom     open the classroom window beside the lesson's window too
                  (the pooled history, the LOD score curve, the session's
                  link, the hidden-theta exercise and "How many pedigrees?");
                  Ctrl+L or the diagram's right-click menu opens it later
  --threads T     threads for "How many pedigrees?", 1 to 1024 (default: one
                  per core), as linkage-batch power --threads
  --language CODE show the windows in language CODE: de, es, fr, pt_BR,
                  zh_CN, en, or en-XA (every text accented and longer, to
                  check that texts fit); without it the windows follow
                  LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext does
)";

// After the options above.
constexpr char kHelpQtOptions[] = "Qt's own options, such as -platform NAME, are accepted too.\n";

// After what the window does on a small screen.
constexpr char kHelpEnd[] = R"(
Exit status: 0 when the window is closed; 1 when no window can be opened
(one line on standard error says why).

License: GPL-3.0-or-later, the GNU General Public License version 3 or any
later version. This is free software; there is NO WARRANTY.
)";

bool HasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == option) return true;
    }
    return false;
}

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

}  // namespace

std::optional<int> PowerThreads(int argc, const char* const* argv, std::string* problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (arg == "--threads") {
            if (i + 1 >= argc) {
                *problem = "--threads needs a number of threads";
                return std::nullopt;
            }
            value = argv[i + 1];
        } else if (arg.rfind("--threads=", 0) == 0) {
            value = arg.substr(10);
        } else {
            continue;
        }
        // As linkage-batch power reads it: a whole number from 1 to 1024.
        int threads = 0;
        bool digits = !value.empty() && value.size() <= 4;
        for (const char c : value) digits = digits && c >= '0' && c <= '9';
        if (digits) threads = std::stoi(value);
        if (!digits || threads < 1 || threads > 1024) {
            *problem = "--threads " + value + " is not a number of threads from 1 to 1024";
            return std::nullopt;
        }
        return threads;
    }
    return 0;
}

window::Language ChosenLanguage(int argc, const char* const* argv,
                                const std::function<const char*(const char*)>& variable) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--language" && i + 1 < argc) return window::LanguageFor(argv[i + 1]);
        if (arg.rfind("--language=", 0) == 0) return window::LanguageFor(arg.substr(11));
    }
    return window::ChooseLanguage(window::EnvironmentPreferences(variable));
}

int RunDemo(int& argc, char** argv) {
    if (AsksForHelp(argc, argv)) {
        std::fputs(kHelp, stdout);
        std::fputs(window::kHighContrastOptionHelp, stdout);
        std::fputs(kHelpQtOptions, stdout);
        std::fputs(window::kScaleFitHelp, stdout);
        std::fputs(kHelpEnd, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // Qt takes its own options out of argv; a restart at a fitting scale
    // passes the original list on.
    std::vector<std::string> originalArguments(argv, argv + argc);
    std::vector<char*> original;
    for (std::string& argument : originalArguments) original.push_back(argument.data());
    original.push_back(nullptr);
    const bool highContrast = WantsHighContrast(argc, argv);
    const bool openClassroom = HasOption(argc, argv, "--classroom");
    std::string threadsProblem;
    const std::optional<int> powerThreads = PowerThreads(argc, argv, &threadsProblem);
    if (!powerThreads) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(argc > 0 ? argv[0] : nullptr).c_str(), threadsProblem.c_str());
        return 2;
    }

    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    // A signal that ends the program in the middle of "Save pedigree as..."
    // or a classroom CSV must not leave the save's temporary file behind.
    linkage::files::InstallSignalCleanup();
    // Qt reads the factor when the application object is made.
    DropUnusableScaleFactor(program.c_str());
    StartupMessages messages(program);
    QGuiApplication::setDesktopFileName(QStringLiteral(LINKAGE_APP_ID));
    QApplication app(argc, argv);
    messages.Release();
    RestartAtFittingScale(QSize(window::kMainWindow.width, window::kMainWindow.height), original.data(),
                          program.c_str());

    PrepareToolkit(app);
    InstallAccessibleFactory();
    if (highContrast) UseHighContrast(app);
    const window::Language language = ChosenLanguage(argc, argv, [](const char* name) { return std::getenv(name); });
    // The message box's own button speaks the language too, where Qt has
    // its words.
    QTranslator toolkitWords;
    if (!(language == window::Language()) &&
        toolkitWords.load(QStringLiteral("qtbase_") + QString::fromUtf8(language.code().data(), language.code().size()),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&toolkitWords);
    }
    ErrorReport errors(ApplicationTitle(QCoreApplication::applicationFilePath()));
    errors.SetLanguage(language);
    try {
        TForm1 form1(errors);
        Form1 = &form1;
        TForm2 form2(errors);
        Form2 = &form2;
        // Made before the first press, so that its history holds every one.
        ClassroomWindow classroom(form1, errors, *powerThreads);
        form1.SetLanguage(language);
        form2.SetLanguage(language);
        classroom.SetLanguage(language);
        if (highContrast) {
            DarkenResultText(form1);
            DarkenResultText(form2);
            DarkenResultText(classroom);
            classroom.SetHighContrast(true);
        }
        KeepOnScreen(form1);
        KeepOnScreen(form2);
        form1.show();
        if (openClassroom) {
            classroom.ShowInFront();
            form1.activateWindow();
        }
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
