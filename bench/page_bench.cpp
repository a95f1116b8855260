// The web page's program natively: replaying a session link of many presses,
// which the page does as it opens. Aim: 100,000 presses well within the
// page's second in the browser (natively far less).
#include <benchmark/benchmark.h>

#include <string>

#include "demo_page.h"

namespace {

void BM_ReplayOfManyPresses(benchmark::State& state) {
    const std::string link = "v1&t=0.2,0.05&p=0n" + std::to_string(state.range(0) / 2) + ".1c" +
                             std::to_string(state.range(0) / 2);
    for (auto _ : state) {
        linkage::web::DemoPage page('.');
        benchmark::DoNotOptimize(page.Replay(link));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplayOfManyPresses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
