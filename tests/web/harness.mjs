// Shared by the browser tests: Chromium and Firefox headless from Debian
// driven by puppeteer-core, the one-file page, and the native programs the
// page is compared with.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";
import { PNG } from "pngjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const pagePath = process.env.LINKAGE_WEB_HTML ?? join(root, "build-web", "linkage-demo.html");
/** The window description the page was built from, written beside it. */
export const descriptionPath = join(dirname(pagePath), "window-description.json");
export const batchPath = process.env.LINKAGE_BATCH ?? join(root, "build", "tools", "linkage-batch", "linkage-batch");
export const grabPath = process.env.LINKAGE_DESKTOP_GRAB ?? join(root, "build", "tests", "web", "desktop_grab");

/** Every run gets its own profile, so nothing carries over between runs. */
export async function launch(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), "linkage-web-profile-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: [
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
      "--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--force-device-scale-factor=1", `--user-data-dir=${profile}`, ...extraArgs,
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

/**
 * Firefox ESR through WebDriver BiDi, with its own fresh profile; the
 * browser's language list from `languages` ("de-DE" reads and writes the
 * comma) and any further preferences in `prefs`.
 */
export async function launchFirefox({ languages = "en-US", prefs = {} } = {}) {
  return puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.FIREFOX ?? "/usr/bin/firefox-esr",
    headless: true,
    extraPrefsFirefox: { "intl.accept_languages": languages, "intl.locale.requested": languages, ...prefs },
  });
}

/**
 * Opens the page (with `fragment`, "#..." or empty, after its address) and
 * records what must never happen: a request that is not for the file itself
 * or data inside it, a console error, an uncaught error.
 */
export async function openPage(browser, { width = 1100, height = 900, fragment = "" } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on("request", (request) => {
    const url = request.url();
    if (!/^(file|data|blob):/.test(url)) problems.push(`request ${url}`);
  });
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error ${error.message}`));
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await page.goto(pathToFileURL(pagePath).href + fragment);
  await page.waitForSelector("body[data-ready]", { timeout: 10000 });
  return { page, problems };
}

/** The eight result texts as the window shows them. */
/** The address's fragment with its '#', or "" without one. */
export const fragmentOf = (url) => (url.includes("#") ? url.slice(url.indexOf("#")) : "");

export function resultTexts(page) {
  return page.evaluate(() => ["rbox", "nrbox", "RF", "DaMab", "DaMbb", "DbMab", "DbMbb", "rsq"].map((id) => {
    const element = document.getElementById(id);
    return element.tagName === "INPUT" ? element.value : element.textContent;
  }));
}

/** Glyph fills and ring visibility by element id. */
export function diagramState(page) {
  return page.evaluate(() => {
    const state = {};
    for (const element of document.querySelectorAll("#diagram [id]")) {
      if (!/^[gr]\d/.test(element.id)) continue;
      state[element.id] = element.id.startsWith("g") ? element.getAttribute("fill") : element.getAttribute("visibility");
    }
    return state;
  });
}

/** Types `theta` into the theta box (replacing its text), sets the tick and clicks Simulate. */
export async function press(page, theta, tick) {
  await page.click("#thetabox");
  // Select all by keyboard: a triple click selects the whole text in
  // Chromium only.
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  if (theta !== "") await page.keyboard.type(theta);
  const ticked = await page.$eval("#clval", (box) => box.checked);
  if (ticked !== tick) await page.click("#clval");
  await page.click("#Button1");
}

/** The error dialog's text, or null when it is closed. */
export function errorShown(page) {
  return page.evaluate(() => {
    const box = document.getElementById("ErrorBox");
    return box.open ? document.getElementById("ErrorText").textContent : null;
  });
}

/** Valid, odd and invalid theta texts, each as a user might type it. */
export const kThetas = [
  "0.2", "0.2", "0.2", "0.05", "0.3", "0.5", " 0.2", "0.2 ", "2e-1", "0.20", "+.1", ".", "-0.1", "5.", "1", "1e-50",
  "0.45", "abc", "", "1e39", "1E600", "1E6000", "1e+", "0,2", "0.2x", "0 .2", "<b>0.2</b>", "'", "\u00e9", "-",
];

/** `count` seeded presses: [theta text, tick]. */
export function seededPresses(seed, count) {
  const random = seeded(seed);
  const presses = [];
  for (let n = 0; n < count; ++n) presses.push([kThetas[Math.floor(random() * kThetas.length)], random() < 0.3]);
  return presses;
}

/** The line linkage-batch prints for the last press, read back from the page (closing its error dialog). */
export async function pageLine(page) {
  const error = await errorShown(page);
  if (error === null) return (await resultTexts(page)).join("\t");
  // The LD test fails after seven texts; a theta failure delivers none.
  const delivered = error === "Invalid floating point operation." ? (await resultTexts(page)).slice(0, 7) : [];
  await page.click("#ErrorOK");
  return [...delivered, `error: ${error}`].join("\t");
}

/** Waits until `predicate` (async) holds, polling. */
export async function waitFor(predicate, what, ms = 20000) {
  const end = Date.now() + ms;
  while (!(await predicate())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/**
 * Runs "How many pedigrees?" in the page and returns its curves [n, ld,
 * linkage] and whether the worker ran the SIMD module; `simd` false makes it
 * run the page's module.
 */
export async function pagePower(page, theta, pedigrees, replicates, simd = true, workers = null) {
  const before = await page.evaluate((value, count) => {
    window.LinkagePower.useWorkers({ simd: value, count });
    return window.LinkagePower.runs();
  }, simd, workers);
  await page.$eval("#powerTheta", (input, value) => { input.value = value; }, theta);
  await page.$eval("#powerN", (input, value) => { input.value = String(value); }, pedigrees);
  await page.$eval("#powerR", (input, value) => { input.value = String(value); }, replicates);
  await page.click("#powerRun");
  await waitFor(() => page.evaluate((runs) => window.LinkagePower.runs() > runs, before), "the power curves");
  const curves = await page.evaluate(() => window.LinkagePower.chart().data.map((series) => Array.from(series)));
  const { simd: ranWithSimd, workers: ranWorkers } = await page.evaluate(() => window.LinkagePower.ranWith());
  return { curves, ranWithSimd, ranWorkers };
}

/** Calls `use` with a fresh directory, removed with everything in it afterwards. */
function inScratchDir(use) {
  const dir = mkdtempSync(join(tmpdir(), "linkage-web-"));
  try {
    return use(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** linkage-batch power's curves [n, ld, linkage], read from its CSV. */
export function batchPower(theta, pedigrees, replicates) {
  return inScratchDir((dir) => {
    const csv = join(dir, "power.csv");
    execFileSync(batchPath, ["power", "--theta", theta, "--pedigrees", String(pedigrees), "--replicates",
                             String(replicates), "--csv", csv], { stdio: "ignore" });
    const rows = readFileSync(csv, "utf8").trim().split("\n").slice(1).map((line) => line.split(",").map(Number));
    return [0, 1, 2].map((c) => rows.map((r) => r[c]));
  });
}

/** linkage-batch's script mode on these presses: one output line per press. */
export function batchLines(presses, separator = ".") {
  return inScratchDir((dir) => {
    const script = join(dir, "presses.txt");
    writeFileSync(script, presses.map(([theta, tick]) => `${tick ? 1 : 0}\t${theta}\n`).join(""));
    const out = execFileSync(batchPath, ["--separator", separator, script], { encoding: "utf8" });
    return out.split("\n").slice(0, -1);
  });
}

/**
 * The desktop window after the same actions: its pixels, its glyph and ring
 * states, its result texts and theta box by control name, and the session's
 * link ("fragment").
 */
export function desktopWindow(actions) {
  return inScratchDir((dir) => {
    const file = join(dir, "grab.png");
    const out = execFileSync(grabPath, [file, ...actions], {
      encoding: "utf8", env: { ...process.env, QT_QPA_PLATFORM: "offscreen" }, stdio: ["ignore", "pipe", "ignore"],
    });
    const state = {};
    for (const line of out.trim().split("\n")) {
      const at = line.indexOf(" ");
      state[line.slice(0, at)] = line.slice(at + 1);
    }
    return { image: PNG.sync.read(readFileSync(file)), state };
  });
}

/** Pixels of `rect` ({x, y, width, height}) of a decoded PNG that differ from another's. */
export function differingPixels(a, b, rect) {
  const differing = [];
  for (let y = rect.y; y < rect.y + rect.height; ++y) {
    for (let x = rect.x; x < rect.x + rect.width; ++x) {
      const i = (a.width * y + x) * 4;
      const j = (b.width * y + x) * 4;
      if (a.data[i] !== b.data[j] || a.data[i + 1] !== b.data[j + 1] || a.data[i + 2] !== b.data[j + 2]) {
        differing.push([x, y]);
      }
    }
  }
  return differing;
}

/** A small seeded generator (mulberry32), so the press list is the same on every run. */
export function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * The instructions window's text as the tests of both editions check it
 * (tests/support/known_instruction_lines.tsv): { count, lines: [[number, text], ...] }.
 */
export function knownInstructionLines() {
  const known = { count: 0, lines: [] };
  const table = readFileSync(join(root, "tests", "support", "known_instruction_lines.tsv"), "utf8");
  for (const line of table.split("\n")) {
    if (line === "" || line.startsWith("#")) continue;
    const tab = line.indexOf("\t");
    if (tab < 0) throw new Error(`no tab in '${line}'`);
    const [key, text] = [line.slice(0, tab), line.slice(tab + 1)];
    if (key === "count") known.count = Number(text);
    else known.lines.push([Number(key), text]);
  }
  if (known.count === 0 || known.lines.length === 0) throw new Error("no count or no lines");
  return known;
}
