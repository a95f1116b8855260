// Speed of the web edition in headless Chromium (a benchmark, not a test):
//   load    from navigation to the moment Simulate can be pressed
//   press   one press of Simulate with its DOM and chart updates
//   power   1,000,000 pedigrees in the page's worker against the native
//           linkage-batch power on the same run
//
//   node bench/web_bench.mjs      (after scripts/build-web.sh and the native build,
//                                  with tests/web's npm packages installed)
import { execFileSync } from "node:child_process";
import { launch, openPage, batchPath, pagePower } from "../tests/web/harness.mjs";

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => `${value.toFixed(2)} ms`;

const browser = await launch();
try {
  const loads = [];
  for (let n = 0; n < 21; ++n) {
    const { page } = await openPage(browser);
    loads.push(Number(await page.$eval("body", (body) => body.dataset.ready)));
    await page.close();
  }
  console.log(`load to first press possible: median ${ms(median(loads))} (min ${ms(Math.min(...loads))}, ${loads.length} loads)`);

  const { page } = await openPage(browser);
  const presses = await page.evaluate(async () => {
    const button = document.getElementById("Button1");
    const times = [];
    for (let n = 0; n < 1000; ++n) {
      const start = performance.now();
      button.click();
      await Promise.resolve();  // uPlot commits its redraw in a microtask
      times.push(performance.now() - start);
    }
    return times;
  });
  console.log(`one press with DOM and chart update: median ${ms(median(presses))} over ${presses.length} presses ` +
              `(first 100: ${ms(median(presses.slice(0, 100)))}, last 100: ${ms(median(presses.slice(-100)))})`);

  // Five runs on each side, alternating; the page starts each run's worker
  // ahead while it idles, as it does for a user. The first run of a fresh
  // page, Run pressed the moment the page is ready, shows the worker's
  // start-up as well.
  const [theta, pedigrees, replicates] = ["0.05", 100, 10000];
  const powerRun = async (target) => {
    await pagePower(target, theta, pedigrees, replicates);
    return Number(await target.$eval("body", (body) => body.dataset.powerMs));
  };
  const fresh = await openPage(browser);
  const cold = await powerRun(fresh.page);
  await fresh.page.close();
  const workers = [];
  const natives = [];
  for (let n = 0; n < 5; ++n) {
    await new Promise((resolve) => setTimeout(resolve, 300));  // the next worker gets ready
    workers.push(await powerRun(page));
    const started = process.hrtime.bigint();
    execFileSync(batchPath, ["power", "--theta", theta, "--pedigrees", String(pedigrees), "--replicates", String(replicates)],
                 { stdio: "ignore" });
    natives.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  const worker = median(workers);
  const native = median(natives);
  console.log(`power, ${pedigrees} x ${replicates} pedigrees: worker ${ms(worker)}, native ${ms(native)} ` +
              `(medians of ${workers.length}), ratio ${(worker / native).toFixed(2)}; ` +
              `first run of a fresh page ${ms(cold)}`);
} finally {
  await browser.close();
}
