// What a careless user or a crafted link does to the page: links of millions
// of presses, separators the program never writes, a full memory, a power
// table of a hundred thousand rows, a cancelled power run, a reload straight
// after a burst of presses, and exercise links that must not give theta away.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import {
  launch, fragmentOf, launchFirefox, openPage, press, resultTexts, errorShown, batchPath, pagePath, waitFor,
} from "./harness.mjs";

let browser;
let dir;
before(async () => {
  browser = await launch();
  dir = mkdtempSync(join(tmpdir(), "linkage-web-hostile-"));
});
after(async () => {
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
});

const sessionMessage = (page) => page.$eval("#sessionMessage", (e) => e.textContent);

/** linkage-batch's line after `count` presses of 0.2, unticked. */
function batchLineAfter(count) {
  const file = join(dir, "presses.txt");
  writeFileSync(file, "0\t0.2\n".repeat(count));
  const out = execFileSync(batchPath, ["--separator", ".", file], { encoding: "utf8", maxBuffer: 1 << 28 });
  return out.slice(out.lastIndexOf("\n", out.length - 2) + 1, -1);
}

/**
 * Opens the page at `fragment`, having the page note from its start: the
 * frames it draws, and what its controls were when it became ready and when
 * a replay of the link ended.
 */
async function openWatched(fragment) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.framesDrawn = 0;
    const frame = () => {
      ++window.framesDrawn;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    const state = () => ({
      frames: window.framesDrawn,
      replaying: document.body.dataset.replaying ?? null,
      replayed: document.body.dataset.replayed ?? null,
      slices: document.body.dataset.replaySlices ?? null,
      simulate: !document.getElementById("Button1").disabled,
      cancel: !document.getElementById("replayCancel").hidden,
      message: document.getElementById("sessionMessage").textContent,
    });
    new MutationObserver(() => {
      if (!document.body) return;
      if (document.body.dataset.ready && !window.whenReady) window.whenReady = state();
      if (window.whenReady && !document.body.dataset.replaying && !window.whenReplayed) window.whenReplayed = state();
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready", "data-replaying"] });
  });
  await page.setViewport({ width: 1100, height: 900, deviceScaleFactor: 1 });
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error ${error.message}`));
  page.on("console", (message) => { if (message.type() === "error") problems.push(`console ${message.text()}`); });
  await page.goto(pathToFileURL(pagePath).href + fragment);
  await page.waitForSelector("body[data-ready]", { timeout: 10000 });
  return { page, problems };
}

test("a link of many presses opens at once up to a bound, beyond it in slices the page draws between, with Cancel", async () => {
  const kCases = [
    // presses, replayed before the page is ready, cancelled
    { presses: 100000, atOnce: true },
    { presses: 1000000, atOnce: false },
    { presses: 10000000, atOnce: false, cancel: true },
  ];
  for (const { presses, atOnce, cancel } of kCases) {
    const fragment = `#v1&d=.&t=0.2&p=0n${presses}`;
    const { page, problems } = await openWatched(fragment);
    const ready = await page.evaluate(() => window.whenReady);
    if (atOnce) {
      assert.deepEqual([ready.replaying, ready.slices, ready.simulate, ready.cancel, ready.message],
                       [null, null, true, false, ""], `${presses}`);
      assert.equal(await page.$eval("#rbox", (box) => box.value), batchLineAfter(presses).split("\t")[0]);
      await page.close();
      continue;
    }
    // Ready with the first presses replayed, Simulate off and Cancel offered.
    assert.deepEqual([ready.replaying, ready.replayed, ready.simulate, ready.cancel, ready.message],
                     [String(presses), "100000", false, true,
                      `Reopening the link: 100000 of ${presses} presses replayed.`], `${presses}`);
    if (cancel) {
      await waitFor(() => page.evaluate(() => Number(document.body.dataset.replaySlices) >= 3), "three slices");
      await page.click("#replayCancel");
      await waitFor(() => page.evaluate(() => Boolean(window.whenReplayed)), "the cancel");
      const cancelled = await page.evaluate(() => window.whenReplayed);
      assert.ok(Number(cancelled.replayed) < presses, `${cancelled.replayed}`);
      assert.deepEqual([cancelled.simulate, cancelled.cancel, cancelled.message],
                       [true, false, "Reopening the link was cancelled, so a fresh session was opened."]);
      assert.equal(fragmentOf(page.url()), "");
      assert.equal(await page.$eval("#rbox", (box) => box.value), "");
      await press(page, "0.2", false);
      assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(1));
      await waitFor(async () => fragmentOf(page.url()) === "#v1&d=.&t=0.2&p=0n", "the fresh session's address");
    } else {
      await waitFor(() => page.evaluate(() => Boolean(window.whenReplayed)), "the replay", 120000);
      const replayed = await page.evaluate(() => window.whenReplayed);
      // 100,000 at once, then 20,000 a slice, with frames drawn between them.
      assert.equal(Number(replayed.slices), Math.ceil((presses - 100000) / 20000));
      assert.ok(replayed.frames - ready.frames >= 5, `${replayed.frames - ready.frames} frames`);
      assert.deepEqual([replayed.simulate, replayed.cancel, replayed.message], [true, false, ""]);
      await press(page, "0.2", false);
      assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(presses + 1));
      await waitFor(async () => fragmentOf(page.url()) === `#v1&d=.&t=0.2&p=0n${presses + 1}`, "the address");
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("a press the memory cannot keep is refused with a message, and the session goes on", async () => {
  // A history of whole blocks: the next press needs a block more.
  const { page, problems } = await openPage(browser, { fragment: "#v1&d=.&t=0.2&p=0n65536" });
  // Fill the module's memory to the last few kilobytes.
  const held = await page.evaluate(async () => {
    const module = await globalThis.linkageModule;
    window.heldMemory = [];
    for (const size of [64 << 20, 4 << 20, 256 << 10, 16 << 10]) {
      for (let at = module._malloc(size); at !== 0; at = module._malloc(size)) window.heldMemory.push(at);
    }
    // Room for the replies' texts, not for the history's next block.
    module._free(window.heldMemory.pop());
    module._free(window.heldMemory.pop());
    return module.HEAPF64.buffer.byteLength;
  });
  assert.ok(held > 1 << 30, `${held}`);
  await press(page, "0.2", false);
  assert.equal(await errorShown(page),
               "This press was not kept: the history already holds as many presses as this browser's memory allows.");
  await page.click("#ErrorOK");
  assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(65536));
  await page.evaluate(async () => {
    const module = await globalThis.linkageModule;
    for (const at of window.heldMemory) module._free(at);
  });
  await press(page, "0.2", false);
  assert.equal(await errorShown(page), null);
  assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(65537));
  await waitFor(async () => fragmentOf(page.url()) === "#v1&d=.&t=0.2&p=0n65537", "the address");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a link's separator is one linkage-batch --separator takes, or the link is refused", async () => {
  const kCases = [
    ["5", false], ["e", false], ["E", false], ["%2B", false], ["-", false], ["%20", false], ["%00", false],
    ["%0A", false], ["%FF", false], ["%2C", true], [".", true],
  ];
  for (const [separator, read] of kCases) {
    const { page, problems } = await openPage(browser, { fragment: `#v1&d=${separator}&t=0${separator}2&p=0n` });
    if (read) {
      assert.equal(await sessionMessage(page), "", separator);
      assert.equal(await page.$eval("#rbox", (box) => box.value) !== "", true, separator);
    } else {
      assert.equal(await sessionMessage(page), "The link could not be read, so a fresh session was opened.", separator);
      assert.equal(fragmentOf(page.url()), "", separator);
      // Theta reads as on any fresh page.
      await press(page, "0.2", false);
      assert.equal(await errorShown(page), null, separator);
      assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(1), separator);
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("the power table of a long run shows rows evenly apart with a note; a short run's, every row", async () => {
  const { page, problems } = await openPage(browser);
  const kCases = [
    // N, rows shown, every how many pedigrees
    [1000, 1000, null],
    [100000, 991, 101],
  ];
  for (const [pedigrees, rows, apart] of kCases) {
    const before = await page.evaluate(() => window.LinkagePower.runs());
    await page.$eval("#powerN", (input, value) => { input.value = String(value); }, pedigrees);
    await page.$eval("#powerR", (input) => { input.value = "2"; });
    await page.click("#powerRun");
    await waitFor(() => page.evaluate((runs) => window.LinkagePower.runs() > runs, before), "the power run", 60000);
    await page.$eval("#power .chart-table", (details) => { details.open = false; });
    await page.$eval("#power .chart-table", (details) => { details.open = true; });
    await page.waitForSelector("#power .chart-table tbody");
    const table = await page.$eval("#power .chart-table", (details) => ({
      rows: [...details.querySelectorAll("tbody tr")].map((tr) => tr.cells[0].textContent),
      note: details.querySelector(".note")?.textContent ?? null,
    }));
    assert.equal(table.rows.length, rows, `${pedigrees}`);
    assert.equal(table.rows.at(-1), String(pedigrees));
    if (apart === null) {
      assert.equal(table.note, null);
      assert.deepEqual(table.rows.slice(0, 3), ["1", "2", "3"]);
    } else {
      assert.deepEqual(table.rows.slice(0, 3), [apart, 2 * apart, 3 * apart].map(String));
      assert.equal(table.note, `The table shows ${rows} of ${pedigrees} rows, one every ${apart} pedigrees and the ` +
                               "last; linkage-batch power --csv writes them all.");
    }
  }
  assert.deepEqual(problems, []);
  await page.close();
});

/**
 * The CPU time, in clock ticks (hundredths of a second of one core), that
 * each of the browser's worker threads has used so far, by thread id.
 */
function workerTicks() {
  const parent = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      parent.set(Number(name), Number(readFileSync(`/proc/${name}/stat`, "utf8").split(") ")[1].split(" ")[1]));
    } catch {}  // gone meanwhile
  }
  const root = browser.process().pid;
  const underBrowser = (pid) => {
    for (let p = pid; p > 1 && parent.has(p); p = parent.get(p)) if (p === root) return true;
    return false;
  };
  const ticks = new Map();
  for (const pid of parent.keys()) {
    if (!underBrowser(pid)) continue;
    let threads = [];
    try {
      threads = readdirSync(`/proc/${pid}/task`);
    } catch {}
    for (const tid of threads) {
      try {
        if (!readFileSync(`/proc/${pid}/task/${tid}/comm`, "utf8").startsWith("DedicatedWorker")) continue;
        const fields = readFileSync(`/proc/${pid}/task/${tid}/stat`, "utf8").split(") ")[1].split(" ");
        ticks.set(tid, Number(fields[11]) + Number(fields[12]));  // utime and stime
      } catch {}
    }
  }
  return ticks;
}

test("Cancel stops the power run's computation itself", async () => {
  const { page, problems } = await openPage(browser);
  const kCases = [1, 2];  // workers
  for (const workers of kCases) {
    await page.evaluate((count) => window.LinkagePower.useWorkers({ count }), workers);
    await page.$eval("#powerN", (input) => { input.value = "100000"; });
    await page.$eval("#powerR", (input) => { input.value = "100"; });
    await page.click("#powerRun");
    await waitFor(() => page.$eval("#powerProgress", (bar) => bar.value > 0), "the run's progress");
    const atCancel = workerTicks();
    await page.click("#powerCancel");
    assert.equal(await page.$eval("#powerStatus", (e) => e.textContent), "Cancelled.");
    // The work the run's workers do after Cancel, followed until they are
    // gone (the next run's workers, started afterwards, are not counted).
    const last = new Map(atCancel);
    for (let n = 0; n < 40; ++n) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      const now = workerTicks();
      for (const tid of atCancel.keys()) if (now.has(tid)) last.set(tid, now.get(tid));
    }
    const spent = [...atCancel].map(([tid, ticks]) => last.get(tid) - ticks);
    // A tenth of a second of its core at most for each worker (the series it
    // was computing), where each went on for a second or more.
    assert.ok(Math.max(...spent) <= 10, `${workers} workers: ${spent} ticks of work after Cancel`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a reload straight after a burst of presses reopens every press, in Chromium and Firefox", async () => {
  const firefox = await launchFirefox();
  const kCases = [
    ["Chromium, the script", browser, (page) => page.evaluate(() => location.reload())],
    ["Chromium, the browser", browser, (page) => page.reload()],
    ["Firefox, the script", firefox, (page) => page.evaluate(() => location.reload())],
    ["Firefox, the browser", firefox, (page) => page.reload()],
  ];
  for (const [by, engine, reload] of kCases) {
    const { page, problems } = await openPage(engine);
    const shown = await page.evaluate(() => {
      for (let n = 0; n < 5; ++n) document.getElementById("Button1").click();
      return ["rbox", "nrbox"].map((id) => document.getElementById(id).value);
    });
    await Promise.all([page.waitForNavigation(), reload(page)]);
    await page.waitForSelector("body[data-ready]");
    assert.equal(fragmentOf(page.url()), "#v1&d=.&t=0.2&p=0n5", by);
    assert.deepEqual((await resultTexts(page)).slice(0, 2), shown, by);
    assert.deepEqual(problems, []);
    await page.close();
  }
  await firefox.close();
});

/** An exercise link's theta code as the unsalted links before had it. */
function unsaltedCode(theta) {
  const bytes = Buffer.from([...Buffer.from(theta)].map((byte, i) => byte ^ ((0xa7 + 37 * i) & 0xff)));
  return bytes.toString("base64url");
}

test("exercise links are salted and of one length: the teacher's form is no oracle", async () => {
  const teacher = await openPage(browser);
  const make = async (theta) => {
    await teacher.page.$eval("#exerciseTheta", (input, value) => { input.value = value; }, theta);
    await teacher.page.click("#exerciseMake");
    return fragmentOf(await teacher.page.$eval("#exerciseLink", (input) => input.value));
  };
  const kThetas = ["0.3", "0.3", "0.05", "0.123456", "1"];
  const links = [];
  for (const theta of kThetas) links.push(await make(theta));
  assert.equal(new Set(links).size, links.length, links.join(" "));
  assert.equal(new Set(links.map((link) => link.length)).size, 1, links.join(" "));
  await teacher.page.close();
  // Each opens as its exercise; so does a link written before the salt.
  const opened = [...links.map((link, n) => [link, kThetas[n]]), [`#v1&e=${unsaltedCode("0.3")}`, "0.3"]];
  for (const [link, theta] of opened) {
    const { page, problems } = await openPage(browser, { fragment: link });
    assert.deepEqual(await page.$eval("#thetabox", (box) => [box.value, box.readOnly]), ["?", true], link);
    await page.click("#Button1");
    await page.$eval("#estimate", (input) => { input.value = "0.5"; });
    await page.click("#checkButton");
    assert.match(await page.$eval("#checkResult", (e) => e.textContent), new RegExp(`^Hidden theta ${theta.replace(".", "\\.")}\\. `));
    assert.deepEqual(problems, []);
    await page.close();
  }
});
