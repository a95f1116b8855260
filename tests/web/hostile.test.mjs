// What a careless user or a crafted link does to the page: links of millions
// of presses, separators the program never writes, a full memory, a power
// table of a hundred thousand rows, a cancelled power run, a reload straight
// after a burst of presses, and exercise links that must not give theta away.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, openPage, press, resultTexts, errorShown, batchPath, waitFor } from "./harness.mjs";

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

const fragmentOf = (url) => (url.includes("#") ? url.slice(url.indexOf("#")) : "");
const sessionMessage = (page) => page.$eval("#sessionMessage", (e) => e.textContent);

/** linkage-batch's line after `count` presses of 0.2, unticked. */
function batchLineAfter(count) {
  const file = join(dir, "presses.txt");
  writeFileSync(file, "0\t0.2\n".repeat(count));
  const out = execFileSync(batchPath, ["--separator", ".", file], { encoding: "utf8", maxBuffer: 1 << 28 });
  return out.slice(out.lastIndexOf("\n", out.length - 2) + 1, -1);
}

/** Counts the frames the page draws from now on, in window.framesDrawn. */
function countFrames(page) {
  return page.evaluate(() => {
    window.framesDrawn = 0;
    const frame = () => {
      ++window.framesDrawn;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

test("a link of many presses opens at once up to a bound, beyond it in slices the page draws between, with Cancel", async () => {
  const kCases = [
    // presses, replayed before the page's first frame, cancelled
    { presses: 100000, atOnce: true },
    { presses: 300000, atOnce: false },
    { presses: 10000000, atOnce: false, cancel: true },
  ];
  for (const { presses, atOnce, cancel } of kCases) {
    const fragment = `#v1&d=.&t=0.2&p=0n${presses}`;
    const { page, problems } = await openPage(browser, { fragment });
    const opened = await page.evaluate(() => ({
      replaying: document.body.dataset.replaying ?? null,
      simulate: !document.getElementById("Button1").disabled,
      cancel: !document.getElementById("replayCancel").hidden,
    }));
    if (atOnce) {
      assert.deepEqual(opened, { replaying: null, simulate: true, cancel: false }, `${presses}`);
      assert.equal(await page.evaluate(() => document.body.dataset.replaySlices ?? null), null);
      assert.equal(await page.$eval("#rbox", (box) => box.value), batchLineAfter(presses).split("\t")[0]);
      await page.close();
      continue;
    }
    assert.deepEqual(opened, { replaying: String(presses), simulate: false, cancel: true }, `${presses}`);
    assert.match(await sessionMessage(page), new RegExp(`^Reopening the link: \\d+ of ${presses} presses replayed\\.$`));
    // The page keeps drawing while the link is replayed.
    await countFrames(page);
    await waitFor(() => page.evaluate(() => window.framesDrawn >= 3 || !document.body.dataset.replaying), "frames");
    const during = await page.evaluate(() => [window.framesDrawn, document.body.dataset.replaying ?? null,
                                              Number(document.body.dataset.replayed)]);
    assert.ok(during[0] >= 3 && during[1] !== null, `${presses}: ${during}`);
    assert.ok(during[2] > 100000 && during[2] < presses, `${presses}: ${during}`);
    if (cancel) {
      await page.click("#replayCancel");
      await waitFor(() => page.evaluate(() => !document.body.dataset.replaying), "the cancel");
      assert.equal(await sessionMessage(page), "Reopening the link was cancelled, so a fresh session was opened.");
      assert.equal(fragmentOf(page.url()), "");
      assert.equal(await page.$eval("#rbox", (box) => box.value), "");
      await press(page, "0.2", false);
      assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(1));
      await waitFor(async () => fragmentOf(page.url()) === "#v1&d=.&t=0.2&p=0n", "the fresh session's address");
    } else {
      await waitFor(() => page.evaluate(() => !document.body.dataset.replaying), "the replay", 60000);
      const slices = Number(await page.evaluate(() => document.body.dataset.replaySlices));
      // 100,000 at once, then 20,000 a slice.
      assert.equal(slices, Math.ceil((presses - 100000) / 20000));
      assert.equal(await page.evaluate(() => document.getElementById("Button1").disabled), false);
      assert.equal(await sessionMessage(page), "");
      await press(page, "0.2", false);
      assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(presses + 1));
      await waitFor(async () => fragmentOf(page.url()) === `#v1&d=.&t=0.2&p=0n${presses + 1}`, "the address");
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("a press the memory cannot keep is refused with a message, and the session goes on", async () => {
  const { page, problems } = await openPage(browser);
  await press(page, "0.2", false);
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
  assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(1));
  await page.evaluate(async () => {
    const module = await globalThis.linkageModule;
    for (const at of window.heldMemory) module._free(at);
  });
  await press(page, "0.2", false);
  assert.equal(await errorShown(page), null);
  assert.equal((await resultTexts(page)).join("\t"), batchLineAfter(2));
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
    await page.evaluate(() => { window.LinkagePower.chart = null; });
    await page.$eval("#powerN", (input, value) => { input.value = String(value); }, pedigrees);
    await page.$eval("#powerR", (input) => { input.value = "2"; });
    await page.click("#powerRun");
    await waitFor(() => page.evaluate(() => window.LinkagePower.chart !== null), "the power run", 60000);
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

/** The CPU time, in clock ticks, that every process of the browser has used so far. */
function browserTicks() {
  const pids = [browser.process().pid];
  for (let n = 0; n < pids.length; ++n) {
    try {
      const children = readFileSync(`/proc/${pids[n]}/task/${pids[n]}/children`, "utf8").trim();
      if (children) pids.push(...children.split(" ").map(Number));
    } catch {}
  }
  let ticks = 0;
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);  // utime and stime
    } catch {}
  }
  return ticks;
}

test("Cancel stops the power run's computation itself", async () => {
  const { page, problems } = await openPage(browser);
  const kCases = [1, 2];  // workers
  for (const workers of kCases) {
    await page.evaluate((count) => { window.LinkagePower.workers = count; }, workers);
    await page.$eval("#powerN", (input) => { input.value = "1000000"; });
    await page.$eval("#powerR", (input) => { input.value = "10"; });
    await page.click("#powerRun");
    await waitFor(() => page.$eval("#powerProgress", (bar) => bar.value > 0), "the run's progress");
    await page.click("#powerCancel");
    assert.equal(await page.$eval("#powerStatus", (e) => e.textContent), "Cancelled.");
    // Once cancelled, the browser is about idle: over a second it spends
    // far less than the one core a worker would keep busy (ticks are
    // hundredths of a second of one core's time).
    await new Promise((resolve) => setTimeout(resolve, 300));
    const before = browserTicks();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const spent = browserTicks() - before;
    assert.ok(spent < 40, `${workers} workers: ${spent} ticks in the second after Cancel`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a reload straight after a burst of presses reopens every press", async () => {
  const kCases = [
    ["the script", (page) => page.evaluate(() => location.reload())],
    ["the browser", (page) => page.reload()],
  ];
  for (const [by, reload] of kCases) {
    const { page, problems } = await openPage(browser);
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
