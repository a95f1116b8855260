// The classroom extras below the window: the pooled history's CSV and the
// power run in its worker, against linkage-batch run and power.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  launch, openPage, press, resultTexts, batchPath, waitFor, pagePower, batchPower,
} from "./harness.mjs";

let browser;
let dir;
before(async () => {
  browser = await launch();
  dir = mkdtempSync(join(tmpdir(), "linkage-web-classroom-"));
});
after(async () => {
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
});

test("the history CSV is linkage-batch run --csv for the same presses", async () => {
  const { page, problems } = await openPage(browser);
  const downloads = join(dir, "downloads");
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await press(page, "0.2", false);
  await page.evaluate(() => { for (let i = 1; i < 25; ++i) document.getElementById("Button1").click(); });
  await press(page, "nonsense", false);  // not a press of the history
  await page.click("#ErrorOK");
  await page.click("#downloadCsv");
  const file = join(downloads, "linkage-history.csv");
  await waitFor(async () => existsSync(file) && readdirSync(downloads).every((f) => !f.endsWith(".crdownload")), "the download");

  const expected = join(dir, "run.csv");
  execFileSync(batchPath, ["run", "--theta", "0.2", "--pedigrees", "25", "--csv", expected], { stdio: "ignore" });
  const page_ = readFileSync(file, "utf8").split("\n");
  const batch = readFileSync(expected, "utf8").split("\n");
  assert.equal(page_.length, batch.length);
  // The page's CSV adds each press's theta and tick after linkage-batch's columns.
  assert.equal(page_[0], batch[0] + ",theta,clear_values");
  const header = batch[0].split(",");
  for (let n = 1; n < batch.length; ++n) {
    const got = page_[n].split(",");
    const want = batch[n].split(",");
    if (want.length > 1) assert.deepEqual(got.slice(header.length), ["0.2", "0"], `line ${n}`);
    header.forEach((column, c) => {
      // The LOD and the p-value come from log10 and erfc, whose last bits
      // differ between the browser's C library and the desktop's.
      if ((column === "lod" || column === "p_value") && got[c] !== want[c]) {
        assert.ok(Math.abs(Number(got[c]) - Number(want[c])) <= 1e-13 * Math.abs(Number(want[c])), `line ${n} ${column}`);
      } else {
        assert.equal(got[c], want[c], `line ${n} ${column}`);
      }
    });
  }
  assert.equal(await page.$$eval("#rfChart canvas, #chiChart canvas", (c) => c.length), 2);
  assert.deepEqual(problems, []);
  await page.close();
});

// Both modules the workers may run: the power module built with SIMD, and
// the page's own module where an engine lacks SIMD; and one worker or a pool
// of them, each running a slice of the series, which must not change a bit.
for (const [simd, workers] of [[true, 1], [true, 3], [false, 1], [false, 2]]) {
  test(`the power run draws linkage-batch power's curves (${simd ? "SIMD" : "page's"} module, ${workers} worker(s))`, async () => {
    const { page, problems } = await openPage(browser);
    const { curves, ranWithSimd, ranWorkers } = await pagePower(page, "0.3", 40, 151, simd, workers);
    assert.equal(ranWithSimd, simd);
    assert.equal(ranWorkers, workers);
    assert.deepEqual(curves, batchPower("0.3", 40, 151));
    assert.equal(await page.$eval("#powerProgress", (p) => p.value), 1);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test("the pool has a worker per reported core, at most 8, and never more than the series", async () => {
  const { page, problems } = await openPage(browser);
  for (const [cores, replicates, expected] of [[16, 150, 8], [4, 150, 4], [4, 3, 3], [1, 150, 1]]) {
    await page.evaluate((n) => { Object.defineProperty(navigator, "hardwareConcurrency", { value: n, configurable: true }); }, cores);
    const { curves, ranWorkers } = await pagePower(page, "0.3", 5, replicates);
    assert.equal(ranWorkers, expected, `${cores} cores, ${replicates} series`);
    assert.deepEqual(curves, batchPower("0.3", 5, replicates), `${cores} cores, ${replicates} series`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a long power run shows progress, leaves the page working, and Cancel stops it", async () => {
  const { page, problems } = await openPage(browser);
  // N x R at the limit linkage-batch power allows.
  await page.$eval("#powerN", (input) => { input.value = "100000"; });
  await page.$eval("#powerR", (input) => { input.value = "100"; });
  await page.click("#powerRun");
  await waitFor(() => page.$eval("#powerProgress", (p) => p.value > 0), "progress");
  await press(page, "0.2", false);  // the window answers meanwhile
  assert.equal((await resultTexts(page))[2], "RF = 0.16");
  assert.equal(await page.$eval("#powerRun", (b) => b.disabled), true);
  await page.click("#powerCancel");
  assert.equal(await page.$eval("#powerStatus", (s) => s.textContent), "Cancelled.");
  assert.equal(await page.$eval("#powerRun", (b) => b.disabled), false);
  assert.equal(await page.evaluate(() => window.LinkagePower.chart()), null);
  await page.$eval("#powerTheta", (input) => { input.value = "x"; });
  await page.$eval("#powerN", (input) => { input.value = "3"; });
  await page.$eval("#powerR", (input) => { input.value = "2"; });
  await page.click("#powerRun");
  await waitFor(() => page.$eval("#powerStatus", (s) => s.textContent.startsWith("'x'")), "the theta error");
  assert.equal(await page.$eval("#powerStatus", (s) => s.textContent), "'x' is not a valid floating point value.");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the power form refuses what linkage-batch power refuses, with the same rule", async () => {
  const { page, problems } = await openPage(browser);
  const tooMany = (n, r) => `N ${n} x R ${r} is too many (at most 10000000 pedigrees in all).`;
  const notProbability = (t) => `theta '${t}' is not a probability: the power run needs a theta from 0 to 1.`;
  const cases = [
    ["5", "100", "200", notProbability("5")],
    ["-1", "100", "200", notProbability("-1")],
    ["1e30", "100", "200", notProbability("1e30")],
    // (Counts past the fields' own max or step the browser refuses before the form submits.)
    ["0.05", "100000", "101", tooMany("100000", "101")],
    ["0,05", "20000", "1000", "'0,05' is not a valid floating point value."],
    ["0.05", "20000", "1000", tooMany("20000", "1000")],
  ];
  for (const [theta, n, r, message] of cases) {
    await page.$eval("#powerTheta", (input, value) => { input.value = value; }, theta);
    await page.$eval("#powerN", (input, value) => { input.value = value; }, n);
    await page.$eval("#powerR", (input, value) => { input.value = value; }, r);
    await page.click("#powerRun");
    assert.equal(await page.$eval("#powerStatus", (s) => s.textContent), message, `${theta} ${n} ${r}`);
    assert.equal(await page.$eval("#powerRun", (b) => b.disabled), false);
    // linkage-batch power refuses the same fields (exit 2).
    const batch = spawnSync(batchPath, ["power", "--theta", theta, "--pedigrees", n, "--replicates", r]);
    assert.equal(batch.status, 2, `linkage-batch power ${theta} ${n} ${r}`);
  }
  assert.equal(await page.evaluate(() => window.LinkagePower.chart()), null);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a power run whose workers fail says what went wrong, in the page's language too", async () => {
  const kCases = [
    // What the browser's workers do, what the status line says.
    ["refused outright", () => { window.Worker = function () { throw new Error("no workers here"); }; },
     "The power run failed: no workers here.",
     "Die Teststärkeberechnung ist fehlgeschlagen: no workers here."],
    ["an error event while running", () => {
      window.Worker = class extends EventTarget {
        postMessage(message) {
          if (message.cancel) return;
          setTimeout(() => {
            const error = new ErrorEvent("error", { message: "broken" });
            this.dispatchEvent(error);
            this.onerror?.(error);
          }, 0);
        }
        terminate() {}
      };
    }, "The power run failed: broken.", "Die Teststärkeberechnung ist fehlgeschlagen: broken."],
    ["an error event with no words", () => {
      window.Worker = class extends EventTarget {
        postMessage(message) {
          if (!message.cancel) setTimeout(() => this.onerror?.(new Event("error")), 0);
        }
        terminate() {}
      };
    }, "The power run failed: the browser could not run the computation in the background.",
    "Die Teststärkeberechnung ist fehlgeschlagen: der Browser konnte die Berechnung nicht im Hintergrund ausführen."],
  ];
  for (const [what, breakWorkers, english, german] of kCases) {
    const { page, problems } = await openPage(browser);
    await page.evaluate(breakWorkers);
    // The workers started ahead are the page's own; the other module's are started at Run.
    await page.evaluate(() => window.LinkagePower.useWorkers({ simd: false, count: 2 }));
    await page.$eval("#powerN", (input) => { input.value = "10"; });
    await page.$eval("#powerR", (input) => { input.value = "4"; });
    await page.click("#powerRun");
    await waitFor(() => page.$eval("#powerRun", (b) => !b.disabled), `${what}: the run's end`);
    assert.equal(await page.$eval("#powerStatus", (s) => s.textContent), english, what);
    assert.equal(await page.$eval("#powerCancel", (b) => b.disabled), true, what);
    await page.select("#language", "de");
    assert.equal(await page.$eval("#powerStatus", (s) => s.textContent), german, what);
    assert.equal(await page.evaluate(() => window.LinkagePower.chart()), null, what);
    assert.deepEqual(problems, [], what);
    await page.close();
  }
});
