// The window's controls beyond Simulate: the cover, the instructions window,
// the error dialog, the keyboard, the locale, accessibility, and the file.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import { launch, openPage, press, resultTexts, errorShown, diagramState, pagePath, knownInstructionLines } from "./harness.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? null);

test("the cover button hides and shows the ancestors and names the next press", async () => {
  const { page, problems } = await openPage(browser);
  const cover = () => page.$eval("#hideped", (g) => g.getAttribute("visibility"));
  const caption = () => page.$eval("#Button2", (b) => b.textContent);
  assert.deepEqual([await cover(), await caption()], ["hidden", "Hide ancestors"]);
  for (const [presses, visibility, text] of [[1, "visible", "Show ancestors"], [2, "hidden", "Hide ancestors"], [3, "visible", "Show ancestors"]]) {
    await page.click("#Button2");
    assert.deepEqual([await cover(), await caption()], [visibility, text], `after ${presses} presses`);
  }
  // Simulating under the cover still paints the covered glyphs.
  await press(page, "0.2", false);
  assert.equal((await diagramState(page)).g0_d1, "#ff0000");
  assert.equal(await cover(), "visible");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the instructions window shows 46 editable lines, keeps edits while hidden, and Close hides it", async () => {
  const { page, problems } = await openPage(browser);
  const hidden = () => page.$eval("#Form2", (f) => f.hidden);
  assert.equal(await hidden(), true);
  await page.click("#Button3");
  assert.equal(await hidden(), false);
  const lines = (await page.$eval("#Form2_Memo1", (m) => m.value)).split("\n");
  const known = knownInstructionLines();
  assert.equal(lines.length, known.count);
  for (const [number, text] of known.lines) assert.equal(lines[number - 1], text, `line ${number}`);
  assert.equal(await page.$eval("#Form2_Memo1", (m) => m.scrollTop), 0);

  await page.click("#Form2_Memo1");
  await page.keyboard.down("Control");
  await page.keyboard.press("Home");
  await page.keyboard.up("Control");
  await page.keyboard.type("my note ");
  await page.click("#Form2_Button1");
  assert.equal(await hidden(), true);
  await page.click("#Button3");
  await page.click("#Button3");  // a second press: still one window, shown
  assert.equal(await page.$$eval("#Form2", (all) => all.length), 1);
  assert.equal(await hidden(), false);
  assert.ok((await page.$eval("#Form2_Memo1", (m) => m.value)).startsWith("my note Linkage and Linkage"));
  // It moves by its title bar, and not so far that the bar cannot be grabbed.
  const at = () => page.$eval("#Form2", (f) => [f.offsetLeft, f.offsetTop]);
  const [left, top] = await at();
  const bar = await page.$eval("#Form2 .titlebar", (b) => { const r = b.getBoundingClientRect(); return [r.x + 60, r.y + 10]; });
  await page.mouse.move(bar[0], bar[1]);
  await page.mouse.down();
  await page.mouse.move(bar[0] + 40, bar[1] + 30, { steps: 4 });
  await page.mouse.up();
  assert.deepEqual(await at(), [left + 40, top + 30]);
  await page.mouse.move(bar[0] + 40, bar[1] + 30);
  await page.mouse.down();
  await page.mouse.move(bar[0] + 5000, bar[1] - 5000, { steps: 4 });
  await page.mouse.up();
  const [farLeft, farTop] = await at();
  const stageWidth = await page.$eval("#stage", (s) => s.offsetWidth);
  assert.ok(farLeft <= stageWidth - 48 && farTop === 0, `moved to ${farLeft}, ${farTop}`);
  assert.equal(await hidden(), false);
  // Escape closes it like its close box.
  await page.focus("#Form2_Memo1");
  await page.keyboard.press("Escape");
  assert.equal(await hidden(), true);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a failed press shows the modal error dialog, changes nothing else, and the page runs on", async () => {
  const { page, problems } = await openPage(browser);
  await press(page, "0.2", false);
  const before = [await resultTexts(page), await diagramState(page)];
  for (const [theta, message, closeKey] of [
    ["abc", "'abc' is not a valid floating point value.", "Enter"],
    ["", "'' is not a valid floating point value.", "Escape"],
    ["1e39", "Floating point overflow.", "Space"],
  ]) {
    await press(page, theta, false);
    assert.equal(await errorShown(page), message);
    assert.equal(await page.$eval("#ErrorCaption", (h) => h.textContent), "linkage-demo");
    assert.equal(await page.evaluate(() => document.querySelector("dialog:modal")?.id), "ErrorBox");
    assert.equal(await focused(page), "ErrorOK");
    // The window behind takes no clicks while the dialog is open.
    await page.click("#Button2").catch(() => {});
    assert.equal(await page.$eval("#hideped", (g) => g.getAttribute("visibility")), "hidden");
    await page.keyboard.press(closeKey);
    assert.equal(await errorShown(page), null, `${closeKey} closes the dialog`);
    assert.deepEqual([await resultTexts(page), await diagramState(page)], before);
  }
  await press(page, "0.2", false);
  assert.deepEqual((await resultTexts(page)).slice(0, 3), ["22", "102", "RF = 0.18"]);
  assert.deepEqual(problems, []);
  await page.close();
});

test("keyboard alone: the desktop window's tab order, Space and Enter press the focused button", async () => {
  const { page, problems } = await openPage(browser);
  await page.focus("#rbox");
  const order = ["rbox"];
  for (let n = 0; n < 10; ++n) {
    await page.keyboard.press("Tab");
    order.push(await focused(page));
  }
  assert.deepEqual(order, ["rbox", "nrbox", "DaMab", "DaMbb", "DbMab", "DbMbb", "Button1", "thetabox", "Button2", "clval", "Button3"]);
  await page.focus("#Button1");
  await page.keyboard.press("Space");
  assert.equal((await resultTexts(page))[0], "10");
  await page.keyboard.press("Enter");
  assert.equal((await resultTexts(page))[0], "22");
  await page.focus("#Button2");
  await page.keyboard.press("Enter");
  assert.equal(await page.$eval("#hideped", (g) => g.getAttribute("visibility")), "visible");
  await page.focus("#clval");
  await page.keyboard.press("Space");
  assert.equal(await page.$eval("#clval", (c) => c.checked), true);
  await page.focus("#Button3");
  await page.keyboard.press("Space");
  assert.equal(await page.$eval("#Form2", (f) => f.hidden), false);
  assert.deepEqual(problems, []);
  await page.close();
});

test("axe finds no serious or critical accessibility violation", async () => {
  const require = createRequire(import.meta.url);
  const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  const { page } = await openPage(browser);
  await press(page, "0.2", false);
  await page.click("#Button3");
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
  assert.deepEqual(violations, []);
  await page.close();
});

test("the file is one page of at most 500 KB that asks the network for nothing", () => {
  const size = statSync(pagePath).size;
  assert.ok(size <= 500 * 1024, `${size} bytes`);
  const html = readFileSync(pagePath, "utf8");
  assert.doesNotMatch(html, /(src|href)\s*=\s*["']?(https?:)?\/\//i);
  assert.doesNotMatch(html, /@import|url\(\s*["']?https?:/i);
});

test("a German browser reads and writes the comma", async () => {
  // Headless Chromium takes the language list from --accept-lang, the
  // interface language from --lang.
  const german = await launch(["--lang=de-DE", "--accept-lang=de-DE"]);
  try {
    const { page, problems } = await openPage(german);
    await press(page, "0.2", false);
    assert.equal(await errorShown(page), "'0.2' is not a valid floating point value.");
    await page.click("#ErrorOK");
    await press(page, "0,2", false);
    assert.deepEqual(await resultTexts(page), ["10", "52", "RF = 0,16", "10", "2", "11", "9", "Chi = 2,67"]);
    assert.deepEqual(problems, []);
  } finally {
    await german.close();
  }
});
