// The session in the page's address: a page reopened from its link shows the
// same window, hostile links open a fresh session at once, the hidden-theta
// exercise presses and checks as the pooled figures say, and the history's
// CSV carries each press's theta and tick.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import {
  launch, fragmentOf, openPage, pagePath, press, resultTexts, diagramState, errorShown, batchLines, batchPath, waitFor,
} from "./harness.mjs";

let browser;
let dir;
before(async () => {
  browser = await launch();
  dir = mkdtempSync(join(tmpdir(), "linkage-web-session-"));
});
after(async () => {
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
});


/**
 * The address's fragment once it is `expected`, or as it is after five
 * seconds: the page writes its address a moment after a burst of presses.
 */
async function settledFragment(page, expected) {
  const fragment = () => (location.href.includes("#") ? location.href.slice(location.href.indexOf("#")) : "");
  await page.waitForFunction(`(${fragment})() === ${JSON.stringify(expected)}`, { timeout: 5000 }).catch(() => {});
  return page.evaluate(fragment);
}

/**
 * Opens the page at `fragment` counting its calls into the module: the
 * module's promise is taken as the page's head sets it, and each export in
 * `names` counted before the page's script gets the module
 * (window.moduleCalls). Records what openPage records.
 */
async function openCounting(fragment, names = ["_page_replay_begin", "_page_replay_continue", "_page_press"]) {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (message) => { if (message.type() === "error") problems.push(`console ${message.text()}`); });
  page.on("pageerror", (error) => problems.push(`page error ${error.message}`));
  await page.evaluateOnNewDocument((exports) => {
    window.moduleCalls = Object.fromEntries(exports.map((name) => [name, 0]));
    let counted;
    Object.defineProperty(globalThis, "linkageModule", {
      configurable: true,
      get: () => counted,
      set(ready) {
        counted = ready && ready.then((module) => {
          for (const name of exports) {
            const call = module[name];
            module[name] = (...args) => { ++window.moduleCalls[name]; return call(...args); };
          }
          return module;
        });
      },
    });
  }, names);
  await page.setViewport({ width: 1100, height: 900, deviceScaleFactor: 1 });
  await page.goto(pathToFileURL(pagePath).href + fragment);
  await page.waitForSelector("body[data-ready]", { timeout: 10000 });
  return { page, problems, calls: () => page.evaluate(() => ({ ...window.moduleCalls })) };
}

/** What "Copy link" puts on the clipboard, through a stand-in clipboard. */
async function copiedLink(page) {
  await page.evaluate(() => {
    Object.defineProperty(navigator, "clipboard", {
      configurable: true,
      value: { writeText: async (text) => { window.copiedLink = text; } },
    });
    window.copiedLink = null;
  });
  await page.click("#copyLink");
  return page.evaluate(() => window.copiedLink);
}

/** Everything a reopened page must show as the first one did. */
async function windowState(page) {
  return {
    texts: await resultTexts(page),
    diagram: await diagramState(page),
    controls: await page.evaluate(() => ({
      cover: document.getElementById("hideped").getAttribute("visibility"),
      coverCaption: document.getElementById("Button2").textContent,
      theta: document.getElementById("thetabox").value,
      clearValues: document.getElementById("clval").checked,
      csvDisabled: document.getElementById("downloadCsv").disabled,
    })),
    charts: await page.evaluate(async () => {
      // uPlot redraws after the current task.
      await new Promise((resolve) => setTimeout(resolve, 100));
      return Array.from(document.querySelectorAll("#rfChart canvas, #chiChart canvas"), (c) => c.toDataURL());
    }),
  };
}

/** linkage-batch's line after the presses of `script` (its script mode), too many for batchLines's buffer. */
function lastBatchLine(script) {
  const file = join(dir, "presses.txt");
  writeFileSync(file, script);
  const out = execFileSync(batchPath, ["--separator", ".", file], { encoding: "utf8", maxBuffer: 1 << 28 });
  return out.slice(out.lastIndexOf("\n", out.length - 2) + 1, -1);
}

/** The history CSV the page downloads, as lines of fields. */
async function downloadCsv(page, name) {
  const downloads = join(dir, name);
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.click("#downloadCsv");
  const file = join(downloads, "linkage-history.csv");
  await waitFor(async () => existsSync(file) && readdirSync(downloads).every((f) => !f.endsWith(".crdownload")),
                "the download");
  return readFileSync(file, "utf8").trim().split("\n").map((line) => line.split(","));
}

test("a session of mixed presses reopens from its link with the same window, CSV and link", async () => {
  const { page, problems } = await openPage(browser);
  const actions = [
    ["0.2", false], ["0.2", false], ["0.05", true], "cover", ["abc", false], ["0.45", false], ["1", true],
    "cover", "cover", ["0.3", false], ["<img src=x onerror=alert(1)>", false],
  ];
  for (const action of actions) {
    if (action === "cover") {
      await page.click("#Button2");
    } else {
      await press(page, ...action);
      if (await errorShown(page)) await page.click("#ErrorOK");
    }
  }
  // Copy link, straight after the presses, holds all of them, and the
  // address settles on the same link.
  const link = await copiedLink(page);
  assert.match(fragmentOf(link), /^#v1&/);
  assert.equal(await page.$eval("#sessionMessage", (e) => e.textContent), "Link copied to the clipboard.");
  assert.equal(await settledFragment(page, fragmentOf(link)), fragmentOf(link));
  const first = await windowState(page);
  const csv = await downloadCsv(page, "first");

  // The CSV's new columns: each simulated press's theta and tick, in order;
  // the texts that failed are no press of the history.
  const header = csv[0];
  const simulated = actions.filter((a) => a !== "cover" && !Number.isNaN(Number(a[0])));
  assert.deepEqual(header.slice(-2), ["theta", "clear_values"]);
  assert.deepEqual(csv.slice(1).map((row) => row.slice(-2)),
                   simulated.map(([theta, tick]) => [theta, tick ? "1" : "0"]));

  await page.close();

  const reopened = await openPage(browser, { fragment: fragmentOf(link) });
  assert.deepEqual(await windowState(reopened.page), first);
  assert.equal(reopened.page.url(), link);
  assert.equal(await errorShown(reopened.page), null);
  assert.deepEqual(await downloadCsv(reopened.page, "reopened"), csv);
  // The link's markup stays text.
  assert.equal(await reopened.page.$$eval("img", (images) => images.length), 0);
  assert.deepEqual([...problems, ...reopened.problems], []);
  await reopened.page.close();
});

test("long runs of one press: a short link, replayed in one call before the page is ready, as linkage-batch pressed them", async () => {
  // 99,999 presses at 0.2, then one more typed in the page. The replay's
  // time is a benchmark's (web-bench); here its bounded work: the link read
  // once and replayed in one slice before the first frame, no press from
  // the page, the window showing the last press once the page says it is
  // ready.
  const { page, problems, calls } = await openCounting("#v1&d=.&t=0.2&p=0n99999");
  assert.deepEqual(await calls(), { _page_replay_begin: 1, _page_replay_continue: 1, _page_press: 0 });
  assert.equal((await resultTexts(page)).join("\t"), lastBatchLine("0\t0.2\n".repeat(99999)));
  await press(page, "0.2", false);
  assert.equal(await settledFragment(page, "#v1&d=.&t=0.2&p=0n100000"), "#v1&d=.&t=0.2&p=0n100000");
  assert.equal((await resultTexts(page)).join("\t"), lastBatchLine("0\t0.2\n".repeat(100000)));

  // 10,000 presses at one theta, the cover shown, in far fewer than 100 characters.
  const ten = await openPage(browser, { fragment: "#v1&t=0.05&p=0c9999" });
  await ten.page.click("#Button2");
  await press(ten.page, "0.05", true);
  const fragment = fragmentOf(await copiedLink(ten.page));
  assert.ok(fragment.length <= 100, fragment);
  assert.match(fragment, /p=0c10000$/);
  assert.deepEqual([...problems, ...ten.problems], []);
  await page.close();
  await ten.page.close();
});

test("hostile links open a fresh session at once, saying why", async () => {
  const fresh = await openPage(browser);
  const freshState = await windowState(fresh.page);
  await fresh.page.close();
  const kCases = [
    ["#garbage<script>alert(1)</script>", "The link could not be read, so a fresh session was opened."],
    ["#v1&t=0.2&p=0n%", "The link could not be read, so a fresh session was opened."],
    ["#v1&t=0.2&p=0n99999999999999999999999999", "The link names more than 10000000 presses, so a fresh session was opened."],
    ["#v1&t=0.2,0.3&p=0n6000000.1c6000000", "The link names more than 10000000 presses, so a fresh session was opened."],
    // Beyond the program's limit (ten megabytes are beyond what a browser's
    // address holds at all; the native tests read those).
    ["#v1&t=" + "9".repeat(120_000), "The link is longer than 100000 characters, so a fresh session was opened."],
    ["#v1&e=AAAA", "The link's hidden theta is not a number from 0 to 1, so a fresh session was opened."],
  ];
  for (const [fragment, message] of kCases) {
    // The program refuses in the one call that reads the link, replaying
    // and pressing nothing (the native tests count its work: no draw for a refused link).
    const { page, problems, calls } = await openCounting(fragment);
    assert.deepEqual(await calls(), { _page_replay_begin: 1, _page_replay_continue: 0, _page_press: 0 },
                     fragment.slice(0, 40));
    assert.equal(await page.$eval("#sessionMessage", (e) => e.textContent), message);
    assert.equal(await page.$eval("#sessionMessage", (e) => e.children.length), 0);
    assert.equal(fragmentOf(page.url()), "");
    assert.deepEqual(await windowState(page), freshState, fragment.slice(0, 40));
    // The fresh session works and is linked as usual.
    await press(page, "0.2", false);
    assert.equal(await settledFragment(page, "#v1&d=.&t=0.2&p=0n"), "#v1&d=.&t=0.2&p=0n");
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("a long address is the latest press's once the press is shown or its link copied; one too long for a link keeps the last that fitted", async () => {
  const { page, problems } = await openPage(browser);
  const long = "x".repeat(30000);
  const expected = `#v1&d=.&t=${long},0.2&p=0n.1n.1c`;
  const pressAll = (presses, copy) => page.evaluate(async (presses, copy) => {
    for (const [text, ticked] of presses) {
      thetabox.value = text;
      clval.checked = ticked;
      Button1.click();
      if (ErrorBox.open) ErrorOK.click();
    }
    if (copy) {
      copyLink.click();
      return location.hash;
    }
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return location.hash;
  }, presses, copy);
  // Presses in one task, the link copied before their frame is drawn.
  assert.equal(await pressAll([[long, false], ["0.2", false], ["0.2", true]], true), expected);
  await waitFor(async () => (await page.$eval("#sessionMessage", (e) => e.textContent)) !== "", "the copy's message");
  assert.equal(await pressAll([["y".repeat(100000), false]], false), expected);
  // A press soon after the last write is linked a moment later; that is when the refusal shows.
  const refusal = /no longer fits in a link of 100000 characters/;
  await waitFor(async () => refusal.test(await page.$eval("#sessionMessage", (e) => e.textContent)), "the link's refusal");
  assert.equal(await page.evaluate(() => location.hash), expected);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the exercise presses the hidden theta and checks an estimate against the pooled RF's interval", async () => {
  const teacher = await openPage(browser);
  const make = async (theta) => {
    await teacher.page.$eval("#exerciseTheta", (input, value) => { input.value = value; }, theta);
    await teacher.page.click("#exerciseMake");
    return teacher.page.evaluate(() => [document.getElementById("exerciseMessage").textContent,
                                         document.getElementById("exerciseLink").value]);
  };
  for (const bad of ["1.5", "-0.1", "abc", ""]) {
    assert.deepEqual(await make(bad), ["The hidden theta must be a number from 0 to 1.", ""], bad);
  }
  const [message, link] = await make("0.3");
  assert.equal(message, "");
  assert.ok(!fragmentOf(link).includes("0.3"), link);
  // A bad theta afterwards says so and keeps the link.
  assert.deepEqual(await make("2"), ["The hidden theta must be a number from 0 to 1.", link]);
  await teacher.page.close();

  const { page, problems } = await openPage(browser, { fragment: fragmentOf(link) });
  assert.deepEqual(await page.$eval("#thetabox", (box) => [box.value, box.readOnly]), ["?", true]);
  const ticks = Array.from({ length: 30 }, (_, n) => n === 12);
  for (const tick of ticks) {
    const ticked = await page.$eval("#clval", (box) => box.checked);
    if (ticked !== tick) await page.click("#clval");
    await page.click("#Button1");
  }
  const expected = batchLines(ticks.map((tick) => ["0.3", tick]));
  const texts = await resultTexts(page);
  assert.equal(texts.join("\t"), expected[expected.length - 1]);
  assert.equal(await page.$eval("#thetabox", (box) => box.value), "?");

  const check = async (estimate) => {
    await page.$eval("#estimate", (input, value) => { input.value = value; }, estimate);
    await page.click("#checkButton");
    return page.$eval("#checkResult", (e) => e.textContent);
  };
  assert.equal(await check("abc"), "The estimate must be a number.");
  assert.deepEqual(await resultTexts(page), texts);

  // The pooled figures from the window's own counts.
  const r = Number(texts[0]);
  const n = r + Number(texts[1]);
  const rf = r / n;
  const se = Math.sqrt(rf * (1 - rf) / n);
  const low = Math.max(0, rf - 1.96 * se);
  const high = Math.min(1, rf + 1.96 * se);
  for (const [estimate, inside] of [[rf, true], [(low + high) / 2, true], [high + 0.01, false],
                                     [low - 0.01, false], [0.99, false]]) {
    const text = await check(estimate.toFixed(6));
    assert.ok(text.startsWith(`Hidden theta 0.3. Pooled RF ${rf.toFixed(4)}, 95% interval ${low.toFixed(4)} to ` +
                              `${high.toFixed(4)} (RF \u00b1 1.96 SE, SE = sqrt(RF (1 - RF) / n) over n = ${n} pooled`), text);
    assert.ok(text.endsWith(inside ? "lies inside it." : "lies outside it."), `${estimate}: ${text}`);
  }

  // The exercise's CSV keeps theta out, the ticks in; its link keeps theta hidden.
  const csv = await downloadCsv(page, "exercise");
  assert.deepEqual(csv.slice(1).map((row) => row.slice(-2)), ticks.map((tick) => ["", tick ? "1" : "0"]));
  const exerciseLink = await copiedLink(page);
  assert.match(fragmentOf(exerciseLink), /^#v1&/);
  assert.ok(!fragmentOf(exerciseLink).includes("0.3"), exerciseLink);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a burst of presses, the page left at once: the address left behind holds every press", async () => {
  const { page, problems } = await openPage(browser);
  // Five presses and the page left in one task: the address was due to be
  // written only a moment after them.
  const shown = await page.evaluate(() => {
    for (let n = 0; n < 5; ++n) document.getElementById("Button1").click();
    return ["rbox", "nrbox"].map((id) => document.getElementById(id).value);
  });
  await Promise.all([page.waitForNavigation(), page.evaluate(() => { location.href = "about:blank"; })]);
  await page.goBack();
  await page.waitForSelector("body[data-ready]");
  assert.equal(fragmentOf(page.url()), "#v1&d=.&t=0.2&p=0n5");
  assert.deepEqual((await resultTexts(page)).slice(0, 2), shown);
  assert.deepEqual(problems, []);
  await page.close();
});
