// The window's controls beyond Simulate: the cover, the instructions window,
// the error dialog, the keyboard, the locale, accessibility, and the file.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import {
  launch, openPage, press, resultTexts, errorShown, diagramState, pagePath, descriptionPath,
  knownInstructionLines, batchLines, pageLine, waitFor,
} from "./harness.mjs";
import { pathToFileURL } from "node:url";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? null);

test("every control of both windows stands where the window description puts it, at scale 1", async () => {
  const description = JSON.parse(readFileSync(descriptionPath, "utf8"));
  const { page, problems } = await openPage(browser);
  await page.click("#Button3");  // the instructions window's controls are measured while it shows
  const seen = await page.evaluate((forms) => {
    const out = [];
    const transform = document.getElementById("stage").style.transform;
    for (const form of forms) {
      const idOf = (name) => (form.name === "Form1" ? name : `${form.name}_${name}`);
      const box = (element) => element.getBoundingClientRect();
      const client = form.name === "Form1" ? document.getElementById("Form1") : document.querySelector(`#${form.name} .client`);
      // The main window's client area; the instructions window's outer width.
      const size = form.name === "Form1" ? { width: box(client).width, height: box(client).height }
        : { width: parseFloat(getComputedStyle(document.getElementById(form.name)).width), height: null };
      out.push({ name: form.name, ...size, transform });
      for (const control of form.controls) {
        const parent = control.parent === form.name ? client : document.getElementById(idOf(control.parent));
        const element = document.getElementById(idOf(control.name));
        if (!element) {
          out.push({ name: control.name, missing: true });
          continue;
        }
        // A check box is its box and caption together.
        const placed = control.kind === "checkBox" ? element.parentElement : element;
        let rect;
        if (control.kind === "shape") {
          const b = element.getBBox();  // in the legend's SVG, which covers the group from its corner
          rect = { left: b.x, top: b.y, width: b.width, height: b.height };
        } else {
          const b = box(placed), p = box(parent);
          rect = { left: b.x - p.x, top: b.y - p.y, width: b.width, height: b.height };
        }
        const style = getComputedStyle(control.kind === "groupBox" ? element.querySelector("legend") : placed);
        const caption = control.kind === "editBox" ? element.value
          : control.kind === "groupBox" ? element.querySelector("legend").textContent
          : control.kind === "checkBox" ? element.parentElement.textContent
          : control.kind === "shape" || control.kind === "memo" || control.kind === "panel" ? ""
          : element.textContent;
        out.push({
          name: control.name, rect, caption, fontSize: style.fontSize, color: style.color,
          fill: control.kind === "shape" ? element.getAttribute("fill") : null,
        });
      }
    }
    return out;
  }, description.forms);

  const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(", ")})`;
  let n = 0;
  for (const form of description.forms) {
    const client = seen[n++];
    assert.equal(client.transform, "", "the stage is at scale 1");
    assert.equal(client.width, form.width, `${form.name} width`);
    if (form.name === "Form1") assert.equal(client.height, form.height, `${form.name} height`);
    for (const control of form.controls) {
      const got = seen[n++];
      const what = `${form.name}.${control.name}`;
      assert.ok(!got.missing, `${what} is on the page`);
      const want = { left: control.left, top: control.top, width: control.width, height: control.height };
      // Labels size themselves to their text: only their corner is fixed.
      if (control.kind === "label") {
        assert.deepEqual({ left: got.rect.left, top: got.rect.top }, { left: want.left, top: want.top }, what);
      } else {
        assert.deepEqual(got.rect, want, what);
      }
      assert.equal(got.caption, control.caption, `${what} caption`);
      if (control.kind === "shape") {
        assert.equal(got.fill, control.colour, `${what} fill`);
      } else if (control.kind !== "panel") {
        assert.equal(got.fontSize, `${control.fontSize}px`, `${what} font`);
        assert.equal(got.color, rgb(control.colour), `${what} colour`);
      }
    }
  }
  assert.equal(n, seen.length);
  assert.deepEqual(problems, []);
  await page.close();
});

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

test("keyboard alone: the desktop window's tab order within each part in the order the eye reads them, Space and Enter press the focused button", async () => {
  const { page, problems } = await openPage(browser);
  await page.focus("#Button1");
  const order = ["Button1"];
  for (let n = 0; n < 11; ++n) {
    await page.keyboard.press("Tab");
    order.push(await focused(page));
  }
  // The command row, the diagram's one stop, then the results.
  assert.deepEqual(order, ["Button1", "thetabox", "Button2", "clval", "Button3", "pedigree",
                           "rbox", "nrbox", "DaMab", "DaMbb", "DbMab", "DbMbb"]);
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

test("Simulate presses exactly once the page says it can, before the part below the window starts, which then shows that press", async () => {
  const kIds = ["rbox", "nrbox", "RF", "DaMab", "DaMbb", "DbMab", "DbMbb", "rsq"];
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  await page.setViewport({ width: 1100, height: 900, deviceScaleFactor: 1 });
  // Heard as the page says so, before anything else of it runs.
  await page.evaluateOnNewDocument((ids) => {
    document.addEventListener("linkage-usable", () => {
      const below = {
        hidden: document.getElementById("classroom").hidden,
        ready: document.body.dataset.ready ?? null,
        power: window.LinkagePower ?? null,
        charts: document.querySelectorAll(".uplot").length,
      };
      document.getElementById("Button1").click();
      const texts = ids.map((id) => {
        const element = document.getElementById(id);
        return element.tagName === "INPUT" ? element.value : element.textContent;
      });
      window.atUsable = { below, line: texts.join("\t") };
    });
  }, kIds);
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForSelector("body[data-ready]", { timeout: 10000 });
  const { below, line } = await page.evaluate(() => window.atUsable);
  assert.deepEqual(below, { hidden: true, ready: null, power: null, charts: 0 });
  assert.equal(line, batchLines([["0.2", false]])[0]);

  // Then the part below shows, its charts holding that press as a page
  // pressed once it was ready holds it.
  const { page: later } = await openPage(browser);
  await press(later, "0.2", false);
  const shown = (p) => p.evaluate(() => {
    const { rfChart, chiChart } = window.LinkageCharts.history();
    return { hidden: document.getElementById("classroom").hidden, csv: document.getElementById("downloadCsv").disabled,
             power: typeof window.LinkagePower, rf: JSON.stringify(rfChart.data), chi: JSON.stringify(chiChart.data),
             lodSummary: document.getElementById("lodSummary").textContent };
  });
  const early = await shown(page);
  assert.deepEqual(early, await shown(later));
  assert.deepEqual([early.hidden, early.csv, early.power], [false, false, "object"]);
  // The LOD chart is drawn while it is in view, and only the tab in front
  // gets frames.
  const lodCurve = async (p) => {
    await p.bringToFront();
    await p.evaluate(() => document.getElementById("lodChart").scrollIntoView());
    let curve = null;
    await waitFor(async () => {
      const [now, again] = [curve, await p.evaluate(() => JSON.stringify(window.LinkageCharts.lod().chart.data[1]))];
      curve = again;
      return now === again && !again.startsWith("[0,0,");
    }, "the LOD chart in view");
    return curve;
  };
  assert.equal(await lodCurve(page), await lodCurve(later));
  assert.deepEqual(problems, []);
  await page.close();
  await later.close();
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
    // The presets are written with the comma, so the first press simulates.
    assert.deepEqual(await page.evaluate(() => [thetabox.value, powerTheta.value]), ["0,2", "0,05"]);
    await page.click("#Button1");
    assert.equal(await errorShown(page), null);
    assert.equal(await page.$eval("#RF", (label) => label.textContent), "RF = 0,16");
    await press(page, "0.2", false);
    // A German browser gets the page, and so the message, in German.
    assert.equal(await errorShown(page), "'0.2' ist kein gültiger Gleitkommawert.");
    await page.click("#ErrorOK");
    assert.deepEqual(problems, []);
  } finally {
    await german.close();
  }
});

test("a browser without WebAssembly or its exception handling says so in the page, throws nothing, and leaves Simulate off", async () => {
  // (Chromium's --js-flags=--noexpose_wasm leaves WebAssembly in place here.)
  const noWasm = /^This browser cannot run the linkage demonstration: .*WebAssembly is switched off/;
  const noExceptions = /^This browser cannot run the linkage demonstration: .*exception handling, which this browser lacks/;
  const ways = [
    ["removed before the page's scripts run", [], () => { delete window.WebAssembly; }, noWasm],
    ["replaced by nothing", [], () => { window.WebAssembly = undefined; }, noWasm],
    // As in Safari before 15.2: WebAssembly without its exception instructions.
    ["without exception handling", ["--js-flags=--no-wasm-legacy-eh"], null, noExceptions],
  ];
  for (const [way, flags, removal, message] of ways) {
    const without = await launch(flags);
    try {
      const page = await without.newPage();
      const problems = [];
      page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
      page.on("pageerror", (error) => problems.push(error.message));
      if (removal) await page.evaluateOnNewDocument(removal);
      await page.goto(pathToFileURL(pagePath).href);
      await page.waitForSelector("#startProblem:not([hidden])", { visible: true, timeout: 10000 });
      const seen = await page.evaluate(() => [startProblem.textContent, Button1.disabled, powerRun.disabled]);
      assert.match(seen[0], message, way);
      assert.deepEqual(seen.slice(1), [true, true], way);
      assert.deepEqual(problems, [], way);
    } finally {
      await without.close();
    }
  }
});

test("holding Enter on Simulate presses it once per key press, not once per key repeat", async () => {
  const { page, problems } = await openPage(browser);
  const expected = batchLines([["0.2", false], ["0.2", false]]);
  await page.focus("#Button1");
  for (const line of expected) {
    for (let n = 0; n < 26; ++n) await page.keyboard.down("Enter");  // the first, then 25 repeats
    await page.keyboard.up("Enter");
    assert.equal((await resultTexts(page)).join("\t"), line);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a 10 MB invalid theta: the dialog shows its start and end around '...' on at most three lines", async () => {
  const { page, problems } = await openPage(browser);
  await page.evaluate(() => {
    thetabox.value = "<" + "a".repeat(5_000_000) + "b".repeat(5_000_000) + ">";
    Button1.click();
  });
  const shown = await errorShown(page);
  assert.match(shown, /^'<a+\.\.\.b+>' is not a valid floating point value\.$/);
  assert.ok(shown.length < 400, `${shown.length} characters`);
  const height = await page.$eval("#ErrorText", (text) => text.getBoundingClientRect().height);
  assert.ok(height <= 3 * 16, `${height} px high`);
  await page.click("#ErrorOK");
  assert.deepEqual(problems, []);
  await page.close();
});

test("huge invalid thetas in any script, set by a script or pasted, show their own ends, pressed again too, and leave the next presses as they were", async () => {
  const capacity = JSON.parse(readFileSync(descriptionPath, "utf8")).editBoxCapacity;
  const { page, problems } = await openPage(browser);
  // [text's source, how it reaches the box, the message's start, its end]:
  // ASCII, two-, three- and four-byte UTF-8, and a lone surrogate in the
  // elided middle, which the browser's encoder would write differently from
  // the program's own copy. A script's value can be any length; a paste, as
  // typing, stops at the box's capacity, as it does on the desktop.
  const invalid = "' is not a valid floating point value.";
  const cases = [
    ["'<' + 'a'.repeat(5e6) + 'b'.repeat(5e6) + '>'", "set", "'<aaa", "bbb>" + invalid],
    ["'\u00e9' + '\u00fc'.repeat(3e6) + '\u20ac'.repeat(3e6) + '\u{1D11E}'", "set", "'\u00e9\u00fc\u00fc",
     "\u20ac\u20ac\u{1D11E}" + invalid],
    ["'0.2' + 'x'.repeat(4e6) + '\\uD800' + 'y'.repeat(4e6)", "set", "'0.2xxx", "yyy" + invalid],
    [`'<' + 'a'.repeat(${capacity - 2}) + '>'`, "pasted", "'<aaa", "aaa>" + invalid],
    [`'<' + 'a'.repeat(${capacity - 1}) + '>'`, "pasted", "'<aaa", "aaa" + invalid],
    [`'<' + '\u20ac'.repeat(${capacity + 1000})`, "pasted", "'<\u20ac\u20ac", "\u20ac\u20ac" + invalid],
  ];
  for (const [source, entry, start, end] of cases) {
    for (const time of ["first", "second"]) {
      const what = `${source}, ${entry}, ${time} press`;
      let held = null;
      if (entry === "set") {
        await page.evaluate((source) => {
          thetabox.value = new Function(`return ${source}`)();
          Button1.click();
        }, source);
      } else {
        const text = new Function(`return ${source}`)();
        await page.click("#thetabox");
        await page.keyboard.down("Control");
        await page.keyboard.press("a");
        await page.keyboard.up("Control");
        await page.keyboard.sendCharacter(text);
        held = await page.$eval("#thetabox", (box) => box.value);
        assert.equal(held, text.slice(0, capacity), what);
        await page.click("#Button1");
      }
      const shown = await errorShown(page);
      assert.ok(shown?.startsWith(start) && shown.endsWith(end) && shown.includes("..."),
                `${what}: ${shown?.slice(0, 40)} ... ${shown?.slice(-60)}`);
      if (held !== null) {
        // What the box holds gives linkage-batch's message, less its middle.
        const message = batchLines([[held, false]])[0].replace(/^error: /, "");
        const [head, tail, ...more] = shown.split("...");
        assert.ok(more.length === 0 && message.startsWith(head) && message.endsWith(tail), what);
      }
      await page.click("#ErrorOK");
    }
  }
  const expected = batchLines([["0.2", false], ["0.2", true]]);
  await press(page, "0.2", false);
  assert.equal(await pageLine(page), expected[0]);
  await press(page, "0.2", true);
  assert.equal(await pageLine(page), expected[1]);
  assert.deepEqual(problems, []);
  await page.close();
});
