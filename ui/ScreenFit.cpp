#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace linkage::ui {

namespace {

// Set in the environment of the restarted program, so that it never restarts again.
constexpr char kFittedMark[] = "LINKAGE_DEMO_FITTED_SCALE";
constexpr char kScaleFactor[] = "QT_SCALE_FACTOR";

void SayScaleFactorReplaced(const char* program) {
    // The variable's text is not echoed: it may hold anything, and the
    // line names it well enough.
    std::fprintf(stderr,
                 "%s: QT_SCALE_FACTOR is not a finite number above 0 that leaves the window readable; "
                 "the window takes the scale that fits the screen\n",
                 program);
    std::fflush(stderr);
}

}  // namespace

bool IsUnusableScaleFactor(const char* text) {
    if (text == nullptr) return false;
    // Read as Qt reads the variable (qEnvironmentVariable, QString::toDouble),
    // so that exactly the factors Qt would apply are judged.
    bool isNumber = false;
    const double factor = QString::fromLocal8Bit(text).toDouble(&isNumber);
    return isNumber && !(std::isfinite(factor) && factor > 0.0);
}

void DropUnusableScaleFactor(const char* program) {
    if (!IsUnusableScaleFactor(std::getenv(kScaleFactor))) return;
    unsetenv(kScaleFactor);
    SayScaleFactorReplaced(program);
}

double FittingScale(QSize outer, QSize available, double asked) {
    if (asked <= 1.0 || outer.isEmpty()) return std::max(asked, 1.0);
    const double room = std::min(static_cast<double>(available.width()) / outer.width(),
                                 static_cast<double>(available.height()) / outer.height());
    // Quarter steps keep the window's one-pixel outlines even.
    const double fitting = std::floor(std::min(room, asked) * 4.0) / 4.0;
    return std::max(fitting, 1.0);
}

QPoint PlaceInside(QPoint designed, QSize outer, QRect available) {
    const int x = std::max(available.left(), std::min(designed.x(), available.right() + 1 - outer.width()));
    const int y = std::max(available.top(), std::min(designed.y(), available.bottom() + 1 - outer.height()));
    return {x, y};
}

void RestartAtFittingScale(QSize clientSize, char** argv, const char* program) {
    if (std::getenv(kFittedMark) != nullptr || argv == nullptr || argv[0] == nullptr) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const double asked = screen->devicePixelRatio();
    // A tiny factor (1e-9) also leaves Qt's screen geometry overflowed, so
    // the fitting scale cannot be worked out here: the program starts again
    // without the factor and fits then. Without the factor this cannot
    // recur, whatever the platform's own scale.
    if (std::getenv(kScaleFactor) != nullptr && !(asked >= kSmallestReadableScale)) {
        unsetenv(kScaleFactor);
        SayScaleFactorReplaced(program);
        std::fflush(nullptr);
        execv("/proc/self/exe", argv);
        return;  // not restarted: the window keeps the asked scale
    }
    const QSize outer = clientSize + kFrameAllowance;
    const QSize available = screen->availableGeometry().size() * asked;
    const double scale = FittingScale(outer, available, asked);
    if (scale >= asked) return;

    // Qt multiplies the platform's own scale (from the dots per inch) by
    // QT_SCALE_FACTOR; the new factor takes the whole product to `scale`.
    const char* factorText = std::getenv("QT_SCALE_FACTOR");
    const double factor = factorText != nullptr && std::atof(factorText) > 0 ? std::atof(factorText) : 1.0;
    char adjusted[32];
    std::snprintf(adjusted, sizeof adjusted, "%.6g", factor * scale / asked);
    setenv("QT_SCALE_FACTOR", adjusted, 1);
    setenv(kFittedMark, "1", 1);
    std::fflush(nullptr);
    execv("/proc/self/exe", argv);
    // Not restarted: the window keeps the asked scale, and is only moved.
    unsetenv(kFittedMark);
}

void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    const QSize frame = window.frameGeometry().size() - window.size();
    const QSize outer = window.size() + (frame.isNull() ? kFrameAllowance : frame);
    const QPoint corner = PlaceInside(window.pos(), outer, screen->availableGeometry());
    if (corner != window.pos()) window.move(corner);
}

}  // namespace linkage::ui
