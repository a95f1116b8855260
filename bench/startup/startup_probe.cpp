// A Qt generic plugin that measures a program's start-up from the inside
// without touching the program: Qt loads it when QT_QPA_GENERIC_PLUGINS names
// "startupprobe" and QT_PLUGIN_PATH points at the folder holding generic/.
//
// When the first top-level window has been exposed (and so painted and
// flushed to the display), it appends one line to the file named by
// STARTUP_PROBE_OUT:
//
//     <milliseconds since STARTUP_PROBE_T0> <peak resident set in KiB>
//
// and ends the event loop with exit code 0. STARTUP_PROBE_T0 is the launch
// time in seconds since the epoch with a fractional part, as bash's
// EPOCHREALTIME gives it just before the program is started.

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

double seconds_since_epoch() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

long peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class StartupProbe : public QObject {
public:
    StartupProbe() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (finished_ || event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (window == nullptr || window->parent() != nullptr) return false;
        // Widgets paint and flush while the expose event is delivered; a
        // zero timer fires only after that delivery has finished.
        QTimer::singleShot(0, this, [this, window = QPointer<QWindow>(window)] {
            if (!finished_ && window != nullptr && window->isExposed()) finish();
        });
        return false;
    }

private:
    void finish() {
        finished_ = true;
        const double now = seconds_since_epoch();
        const char* start = std::getenv("STARTUP_PROBE_T0");
        const char* out = std::getenv("STARTUP_PROBE_OUT");
        if (start != nullptr && out != nullptr) {
            if (std::FILE* file = std::fopen(out, "a")) {
                std::fprintf(file, "%.3f %ld\n", (now - std::strtod(start, nullptr)) * 1000.0, peak_resident_kib());
                std::fclose(file);
            }
        }
        QCoreApplication::exit(0);
    }

    bool finished_ = false;
};

}  // namespace

class StartupProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "startup_probe.json")

public:
    QObject* create(const QString& key, const QString& /*parameters*/) override {
        if (key.compare(QLatin1String("startupprobe"), Qt::CaseInsensitive) != 0) return nullptr;
        return new StartupProbe;
    }
};

#include "startup_probe.moc"
