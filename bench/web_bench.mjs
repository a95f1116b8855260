// Speed of the web edition in headless Chromium (a benchmark, not a test):
//   open    from navigation to the moment Simulate can be pressed (the
//           page's data-usable; the charts, the LOD view and the power run
//           follow after the window's first frame), each load
//           in a freshly started browser, against a bare page's first
//           script in a freshly started browser
//   press   one press of Simulate with its DOM and chart updates, at
//           histories of up to 100,000 presses
//   long    a press with an invalid theta as long as the theta box holds,
//           and with 10 MB set by a script: the first press in a freshly
//           opened page and a warm one, up to the error box's next frame,
//           and the browser's own layout of the text before that
//   power   1,000,000 pedigrees in the page's pool of workers (one per
//           reported core), in one worker, and in native linkage-batch power
//   links   a session link of 99,999 presses replayed as the page opens (aim:
//           within a second), and hostile links refused (aim: within 100 ms)
//
//   node bench/web_bench.mjs [--quick] [--open | --long | --links]   (after
//                                         scripts/build-web.sh and the native
//                                         build, with tests/web's npm packages
//                                         installed; --open, --long and --links
//                                         run that stage alone)
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { cpus, tmpdir, loadavg } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { launch, openPage, batchPath, pagePower, pagePath } from "../tests/web/harness.mjs";

const quick = process.argv.includes("--quick");
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
const ms = (value) => `${value.toFixed(2)} ms`;
console.log(`${cpus().length} cores, load average ${loadavg().map((l) => l.toFixed(2)).join(" ")}`);

for (const [flag, stage] of [["--long", longPresses], ["--links", links]]) {
  if (!process.argv.includes(flag)) continue;
  const browser = await launch();
  try {
    await stage(browser);
  } finally {
    await browser.close();
  }
  process.exit(0);
}

/**
 * Session links as the page opens them: the time the page's replay of the
 * link took (the page's own record of it), for a long run of presses and for
 * links the program refuses, each in a page opened for it.
 */
async function links(browser) {
  const kLinks = [
    ["99,999 presses", "#v1&d=.&t=0.2&p=0n99999", 1000],
    ["unreadable", "#v1&t=0.2&p=0n%", 100],
    ["too many presses", "#v1&t=0.2,0.3&p=0n6000000.1c6000000", 100],
    ["120,000 characters", "#v1&t=" + "9".repeat(120_000), 100],
  ];
  for (const [name, fragment, aim] of kLinks) {
    const times = [];
    for (let n = 0; n < (quick ? 3 : 7); ++n) {
      const { page } = await openPage(browser, { fragment });
      times.push(Number(await page.evaluate(() => document.body.dataset.replayMs)));
      await page.close();
    }
    console.log(`link, ${name}: replayed or refused in ${ms(median(times))} (median of ${times.length}; aim ${aim} ms)`);
  }
}

// Opening: every load in a browser started for it, as a student's would be
// after a restart; the bare page says what any page costs in that browser.
const scratch = mkdtempSync(join(tmpdir(), "linkage-web-bench-"));
const barePath = join(scratch, "bare.html");
writeFileSync(barePath, "<!doctype html><title>bare</title><script>document.documentElement.dataset.ready = performance.now();</script>");
const coldLoad = async (url, selector, read) => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 900, deviceScaleFactor: 1 });
    await page.goto(url);
    await page.waitForSelector(selector, { timeout: 20000 });
    return Number(await page.evaluate(read));
  } finally {
    await browser.close();
  }
};
const opens = [];
const bares = [];
for (let n = 0; n < (quick ? 5 : 11); ++n) {
  bares.push(await coldLoad(pathToFileURL(barePath).href, "html[data-ready]", () => document.documentElement.dataset.ready));
  // The page says when Simulate can be pressed; what lies below the window
  // comes after the window's first frame.
  opens.push(await coldLoad(pathToFileURL(pagePath).href, "body[data-usable]", () => document.body.dataset.usable));
}
rmSync(scratch, { recursive: true, force: true });
console.log(`open, fresh browser: page ready ${ms(median(opens))} (min ${ms(Math.min(...opens))}), bare page ` +
            `${ms(median(bares))}: ${ms(median(opens) - median(bares))} beyond a bare page (medians of ${opens.length})`);
if (process.argv.includes("--open")) process.exit(0);

/**
 * Invalid thetas: as many characters as the theta box holds, and 10 MB set
 * by a script (a session link or a test), each pressed first in a fresh
 * page, then again with another text of the same length. Times the click's
 * handler, the time until the frame that shows the error box is drawn, and
 * before the press, the browser's own drawing of the box with the text.
 */
async function longPresses(browser) {
  const pages = quick ? 3 : 7;
  const lengths = [["the box's capacity", null], ["10 MB set by a script", 10_000_000]];
  for (const [name, length] of lengths) {
    const first = { layout: [], handler: [], frame: [] };
    const warm = { layout: [], handler: [], frame: [] };
    for (let n = 0; n < pages; ++n) {
      const { page } = await openPage(browser);
      const [once, again] = await page.evaluate(async (length) => {
        const box = document.getElementById("thetabox");
        const characters = length ?? box.maxLength;
        const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        await new Promise((resolve) => setTimeout(resolve, 300));  // the page's own idle work
        const press = async (letter) => {
          const text = "<" + letter.repeat(characters - 2) + ">";
          const set = performance.now();
          box.value = text;
          await frame();
          const layout = performance.now() - set;
          // Asked for before the press, so that it comes before anything
          // the press leaves for after its frame.
          const painted = frame();
          const start = performance.now();
          document.getElementById("Button1").click();
          const handler = performance.now() - start;
          await painted;
          const shown = performance.now() - start;
          await frame();
          if (!document.getElementById("ErrorBox").open) throw new Error("no error box");
          document.getElementById("ErrorOK").click();
          await frame();
          return { layout, handler, frame: shown };
        };
        return [await press("a"), await press("b")];
      }, length);
      await page.close();
      for (const key of ["layout", "handler", "frame"]) {
        first[key].push(once[key]);
        warm[key].push(again[key]);
      }
    }
    const line = (times) => ["handler", "frame", "layout"].map((key) =>
      `${key === "frame" ? "box drawn" : key === "layout" ? "the text drawn in the box before" : key} ` +
      `${ms(median(times[key]))} (min ${ms(Math.min(...times[key]))})`).join(", ");
    console.log(`long invalid theta, ${name}: first press ${line(first)}; warm press ${line(warm)} ` +
                `(medians of ${pages} pages)`);
  }
}

const browser = await launch();
try {
  // Presses at growing histories: between the checkpoints the history is
  // built by pressing in loops of a few thousand presses (one call for all
  // of them outlasted the browser's protocol timeout), whose charts uPlot
  // draws once a loop.
  const { page } = await openPage(browser);
  const pressTimes = () => page.evaluate(async () => {
    const button = document.getElementById("Button1");
    const now = () => performance.now();
    await new Promise((resolve) => setTimeout(resolve, 50));
    const times = [];
    for (let n = 0; n < 300; ++n) {
      const start = now();
      button.click();
      await Promise.resolve();  // uPlot commits its redraw in a microtask
      times.push(now() - start);
    }
    window.benchPressed += 300;
    return times;
  });
  let history = 0;
  for (history of quick ? [0, 20000, 100000] : [0, 1000, 20000, 50000, 100000]) {
    for (;;) {
      const left = await page.evaluate((target) => {
        const button = document.getElementById("Button1");
        const stop = Math.min(target, (window.benchPressed ?? 0) + 5000);
        for (let pressed = window.benchPressed ?? 0; pressed < stop; ++pressed) button.click();
        window.benchPressed = stop;
        return target - stop;
      }, history);
      if (left === 0) break;
    }
    const times = await pressTimes();
    console.log(`press at a history of ${history} presses: median ${ms(median(times))}, 90th percentile ` +
                `${ms(quantile(times, 0.9))} (${times.length} presses)`);
  }
  // The page draws the LOD chart only while it is in view: in a window
  // tall enough for every chart, as on a projector, a press draws all three.
  await page.setViewport({ width: 1100, height: 2600, deviceScaleFactor: 1 });
  const tall = await pressTimes();
  console.log(`press with every chart in view (1100 x 2600), at a history of about ${history} presses: median ` +
              `${ms(median(tall))}, 90th percentile ${ms(quantile(tall, 0.9))} (${tall.length} presses)`);
  await page.close();

  // Long invalid thetas, each page opened for it: the first such press
  // pays for what the module and the browser do only once. The box's text
  // is laid out before the press, as it is once typed or pasted.
  await longPresses(browser);
  await links(browser);

  // Five runs each, alternating; the page starts each run's workers ahead
  // while it idles, as it does for a user.
  const [theta, pedigrees, replicates] = ["0.05", 100, 10000];
  const { page: powerPage } = await openPage(browser);
  const powerRun = async (workers) => {
    await new Promise((resolve) => setTimeout(resolve, 300));  // the next workers get ready
    const { ranWorkers } = await pagePower(powerPage, theta, pedigrees, replicates, true, workers);
    return { ms: Number(await powerPage.$eval("body", (body) => body.dataset.powerMs)), ranWorkers };
  };
  const pools = [];
  const singles = [];
  const natives = [];
  let poolSize = 0;
  for (let n = 0; n < 5; ++n) {
    const pool = await powerRun(null);
    pools.push(pool.ms);
    poolSize = pool.ranWorkers;
    singles.push((await powerRun(1)).ms);
    const started = process.hrtime.bigint();
    execFileSync(batchPath, ["power", "--theta", theta, "--pedigrees", String(pedigrees), "--replicates", String(replicates)],
                 { stdio: "ignore" });
    natives.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  const [pool, single, native] = [median(pools), median(singles), median(natives)];
  console.log(`power, ${pedigrees} x ${replicates} pedigrees (medians of ${pools.length}): pool of ${poolSize} workers ` +
              `${ms(pool)}, one worker ${ms(single)} (pool ${(single / pool).toFixed(2)} times as fast), native ` +
              `linkage-batch power ${ms(native)} (pool / native ${(pool / native).toFixed(2)})`);
} finally {
  await browser.close();
}
