// One press of "Simulate" as the user sees it: the handler, then the repaint
// of the whole main window that the event loop does after it. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "Classroom.h"
#include "ErrorReport.h"
#include "Look.h"
#include "Unit1.h"
#include "window_controls.h"

namespace {

using namespace linkage::ui;

void BM_SimulatePress(benchmark::State& bench) {
    int reports = 0;
    ErrorReport errors(QStringLiteral("linkage-demo"), [&reports](const QString&, const QString&) { ++reports; });
    TForm1 form(errors);
    form.show();
    QApplication::processEvents();
    for (auto _ : bench) {
        form.Button1->click();
        form.repaint();
    }
    if (reports != 0) bench.SkipWithError("a press reported an error");
}
BENCHMARK(BM_SimulatePress)->Unit(benchmark::kMillisecond);

// A press with as long an invalid theta as the box holds, up to the
// critical box drawn on the screen with the message elided.
void BM_InvalidThetaAtCapacity(benchmark::State& bench) {
    int elided = 0;
    ErrorReport errors(QStringLiteral("linkage-demo"), [&elided](const QString& caption, const QString& text) {
        const auto box = ErrorReport::MakeCriticalBox(caption, text);
        box->show();
        box->repaint();
        if (box->text().size() < text.size()) ++elided;
    });
    TForm1 form(errors);
    form.show();
    QApplication::processEvents();
    form.thetabox->setText("<" + QString(linkage::window::kEditBoxCapacity - 2, QLatin1Char('a')) + ">");
    for (auto _ : bench) {
        form.Button1->click();
        form.repaint();
    }
    if (elided != static_cast<int>(bench.iterations())) bench.SkipWithError("a message was not elided");
}
BENCHMARK(BM_InvalidThetaAtCapacity)->Unit(benchmark::kMillisecond);

// A press with the classroom window open after a class's 100,000 presses:
// the lesson's press, the page's program pressed alongside, the charts,
// the LOD curve and its summary drawn anew, and both windows repainted.
void BM_PressWithClassroomAt100000(benchmark::State& bench) {
    int reports = 0;
    ErrorReport errors(QStringLiteral("linkage-demo"), [&reports](const QString&, const QString&) { ++reports; });
    TForm1 form(errors);
    ClassroomWindow classroom(form, errors);
    form.show();
    classroom.show();
    classroom.OpenLink(QStringLiteral("#v1&d=.&t=0.2&p=0n100000"));
    QApplication::processEvents();
    for (auto _ : bench) {
        form.Button1->click();
        form.repaint();
        classroom.repaint();
    }
    if (reports != 0) bench.SkipWithError("a press reported an error");
}
BENCHMARK(BM_PressWithClassroomAt100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareToolkit(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
