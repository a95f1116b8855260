// One press of "Simulate" as the user sees it: the handler, then the repaint
// of the whole main window that the event loop does after it. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include "ErrorReport.h"
#include "Look.h"
#include "Unit1.h"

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
