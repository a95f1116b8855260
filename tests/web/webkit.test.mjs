// The page in a third engine, WebKit (Debian's WebKitGTK, driven through
// WebKitWebDriver over classic WebDriver HTTP), on a private X display. The
// browser takes its language from the environment: under LANG=C.UTF-8 it
// reports "C", which Intl refuses, and the page must still start and read
// ".", and a German locale gives the comma.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { pagePath, batchLines, batchPower, seededPresses, waitFor } from "./harness.mjs";

const kMiniBrowser = process.env.WEBKIT_MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const kElement = "element-6066-11e4-a52e-4f735466cecf";

const work = mkdtempSync(join(tmpdir(), "linkage-webkit-"));
const children = [];
let display;

/** Starts Xvfb on a display it picks itself; resolves to ":N". */
function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    children.push(xvfb);
    xvfb.on("error", reject);
    xvfb.stdio[3].once("data", (data) => resolve(`:${String(data).trim()}`));
  });
}

function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/** A German locale for the browser: the system's, or one compiled here when the system has none. */
function germanLocale() {
  const installed = execFileSync("locale", ["-a"], { encoding: "utf8" }).split("\n");
  if (installed.some((name) => /^de_DE\.utf-?8$/i.test(name))) return {};
  const locales = join(work, "locales");
  mkdirSync(locales);
  execFileSync("localedef", ["-i", "de_DE", "-f", "UTF-8", join(locales, "de_DE.UTF-8")], { stdio: "ignore" });
  return { LOCPATH: locales };
}

/**
 * A WebDriver session in a browser whose environment has `lang` (and
 * `extra`): { run(script, ...args), click(css), type(css, text), close() }.
 */
async function openSession(lang, extra = {}) {
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, ...extra, DISPLAY: display, LANG: lang, LC_ALL: "", LANGUAGE: "" }, stdio: "ignore",
  });
  children.push(driver);
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method, headers: { "content-type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${reply.value?.error} ${reply.value?.message}`);
    return reply.value;
  };
  await waitFor(() => fetch(`${base}/status`).then(() => true, () => false), "WebKitWebDriver", 10000);
  const session = await call("POST", "/session", { capabilities: { alwaysMatch: {
    "webkitgtk:browserOptions": { binary: kMiniBrowser, args: ["--automation"] } } } });
  const at = `/session/${session.sessionId}`;
  const element = async (css) => (await call("POST", `${at}/element`, { using: "css selector", value: css }))[kElement];
  const run = (script, ...args) => call("POST", `${at}/execute/sync`, { script, args });
  return {
    run,
    async open() {
      await call("POST", `${at}/url`, { url: pathToFileURL(pagePath).href });
      await waitFor(() => run("return document.body.dataset.ready !== undefined || document.body.dataset.startFailed !== undefined"),
                    "the page to start");
    },
    async click(css) { await call("POST", `${at}/element/${await element(css)}/click`, {}); },
    async type(css, text) {
      const id = await element(css);
      await call("POST", `${at}/element/${id}/clear`, {});
      if (text !== "") await call("POST", `${at}/element/${id}/value`, { text });
    },
    async close() {
      await call("DELETE", at).catch(() => {});
      driver.kill();
    },
  };
}

/** What the student sees after the last press, as linkage-batch prints it (the error dialog closed). */
async function pageLine(session) {
  const { texts, error } = await session.run(`
    const texts = ["rbox", "nrbox", "RF", "DaMab", "DaMbb", "DbMab", "DbMbb", "rsq"].map((id) => {
      const element = document.getElementById(id);
      return element.tagName === "INPUT" ? element.value : element.textContent;
    });
    const box = document.getElementById("ErrorBox");
    return { texts, error: box.open ? document.getElementById("ErrorText").textContent : null };`);
  if (error === null) return texts.join("\t");
  await session.click("#ErrorOK");
  const delivered = error === "Invalid floating point operation." ? texts.slice(0, 7) : [];
  return [...delivered, `error: ${error}`].join("\t");
}

// Each test has a browser of its own, closed when it ends: a page left idle
// while another test runs is no part of what is checked, and a browser
// that WebKit's own process management ends in that time must not fail
// the next test.
const open = new Set();

async function withSession(lang, extra, use) {
  const session = await openSession(lang, extra);
  open.add(session);
  try {
    await use(session);
  } finally {
    open.delete(session);
    await session.close();
  }
}

before(async () => {
  display = await startXvfb();
});

after(async () => {
  await Promise.all([...open].map((session) => session.close()));
  for (const child of children.reverse()) child.kill();
  rmSync(work, { recursive: true, force: true });
});

test("WebKit under LANG=C.UTF-8 starts, reads '.', and its presses give linkage-batch's lines", () =>
  withSession("C.UTF-8", {}, async (plain) => {
    await plain.open();
    assert.deepEqual(await plain.run("return [navigator.language, document.body.dataset.startFailed ?? null]"), ["C", null]);
    assert.equal(await plain.run("return document.getElementById('thetabox').value"), "0.2");
    // The preset pressed twice, then a few typed texts, errors included.
    const presses = [["0.2", false], ["0.2", false], ...seededPresses(20261217, 10)];
    const expected = batchLines(presses);
    for (let n = 0; n < presses.length; ++n) {
      const [theta, tick] = presses[n];
      if (n >= 2) await plain.type("#thetabox", theta);
      if ((await plain.run("return document.getElementById('clval').checked")) !== tick) await plain.click("#clval");
      await plain.click("#Button1");
      assert.equal(await pageLine(plain), expected[n], `press ${n + 1}: theta '${theta}', tick ${tick}`);
    }
  }));

test("WebKit in a German locale shows the presets with the comma and reads and writes it", () =>
  withSession("de_DE.UTF-8", germanLocale(), async (german) => {
    await german.open();
    assert.deepEqual(await german.run("return [navigator.language, document.getElementById('thetabox').value, " +
                                      "document.getElementById('powerTheta').value]"), ["de-DE", "0,2", "0,05"]);
    await german.click("#Button1");
    await german.click("#Button1");
    assert.deepEqual([await pageLine(german)], batchLines([["0,2", false], ["0,2", false]], ",").slice(1));
    await german.type("#thetabox", "0.2");
    await german.click("#Button1");
    // A German browser gets the page, and so the message, in German.
    assert.equal(await pageLine(german), "error: '0.2' ist kein gültiger Gleitkommawert.");
  }));

test("WebKit: the power workers draw linkage-batch power's curves with either module", () =>
  withSession("C.UTF-8", {}, async (plain) => {
    await plain.open();
    const expected = batchPower("0.3", 40, 150);
    for (const simd of [true, false]) {
      const before = await plain.run("window.LinkagePower.useWorkers({ simd: arguments[0] }); " +
                                     "return window.LinkagePower.runs();", simd);
      await plain.type("#powerTheta", "0.3");
      await plain.type("#powerN", "40");
      await plain.type("#powerR", "150");
      await plain.click("#powerRun");
      await waitFor(() => plain.run("return window.LinkagePower.runs() > arguments[0] || " +
                                    "!document.getElementById('powerStatus').textContent.startsWith('Running')", before),
                    "the power run to end");
      const { curves, status, ranWithSimd } = await plain.run(`return {
        curves: window.LinkagePower.runs() > arguments[0] ?
          window.LinkagePower.chart().data.map((series) => Array.from(series)) : null,
        status: document.getElementById("powerStatus").textContent,
        ranWithSimd: window.LinkagePower.ranWith().simd };`, before);
      assert.match(status, /^Done/, simd ? "SIMD module" : "page's module");
      if (!simd) assert.equal(ranWithSimd, false);
      assert.deepEqual(curves, expected, simd ? "SIMD module" : "page's module");
    }
  }));
