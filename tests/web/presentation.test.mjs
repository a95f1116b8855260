// How the page presents itself to other screens and settings: phones (the
// narrow layout), browser zoom, high contrast, forced colours, the
// instructions window's scrolling and placement, the charts' data tables, and
// axe with every rule. The designed layout's pixels are checked by
// window.test.mjs; here only that it is still chosen where the window fits.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { PNG } from "pngjs";
import { launch, launchFirefox, openPage, press } from "./harness.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

/** WCAG's contrast ratio of two "rgb(r, g, b)" colours. */
function contrast(a, b) {
  const luminance = (text) => {
    const [r, g, b] = text.match(/[\d.]+/g).slice(0, 3).map(Number).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

/**
 * What a phone user meets, measured in the page: texts below 12 px, targets
 * smaller than 24 x 24, how far the page scrolls sideways, and the
 * diagram box's own sideways room.
 */
function narrowFacts(page) {
  return page.evaluate(() => {
    const shown = (element) => {
      const r = element.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(element).visibility !== "hidden";
    };
    const smallText = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!node.textContent.trim() || element.closest("script, style, svg") || !shown(element)) continue;
      const size = parseFloat(getComputedStyle(element).fontSize);
      if (size < 12) smallText.push(`${element.id || element.tagName} ${size}px`);
    }
    const smallTargets = [];
    for (const element of document.querySelectorAll("button, input, textarea, summary, select, a[href]")) {
      if (!shown(element)) continue;
      const r = element.getBoundingClientRect();
      if (r.width < 24 || r.height < 24) smallTargets.push(`${element.id || element.tagName} ${r.width}x${r.height}`);
    }
    const root = document.documentElement;
    const box = document.getElementById("diagramBox");
    return {
      narrow: root.classList.contains("narrow"),
      smallText, smallTargets,
      pageOverflow: root.scrollWidth - root.clientWidth,
      boxOverflow: box.scrollWidth - box.clientWidth,
      boxInView: box.getBoundingClientRect().right <= root.clientWidth,
      label1: parseFloat(getComputedStyle(document.getElementById("Label1")).fontSize),
      checkbox: [document.getElementById("clval").getBoundingClientRect().width, document.getElementById("clval").getBoundingClientRect().height],
      simulate: [document.getElementById("Button1").getBoundingClientRect().width, document.getElementById("Button1").getBoundingClientRect().height],
    };
  });
}

async function checkNarrow(page, width, engine) {
  const facts = await narrowFacts(page);
  const at = `${engine} at ${width} px`;
  assert.equal(facts.narrow, true, at);
  assert.deepEqual(facts.smallText, [], `${at}: text below 12 px`);
  assert.deepEqual(facts.smallTargets, [], `${at}: targets below 24 x 24`);
  assert.equal(facts.pageOverflow, 0, `${at}: the page scrolls sideways`);
  assert.ok(facts.boxOverflow > 0 && facts.boxInView, `${at}: the diagram's box holds the sideways scroll`);
  return facts;
}

/** Whether the instructions window overlaps the element `id`. */
function coveredByInstructions(page, id) {
  return page.evaluate((id) => {
    const a = document.getElementById("Form2").getBoundingClientRect();
    const b = document.getElementById(id).getBoundingClientRect();
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }, id);
}

test("narrow screens reflow: no text below 12 px, targets of 24 px, only the diagram scrolls sideways", async () => {
  for (const width of [320, 360, 390]) {
    const { page, problems } = await openPage(browser, { width, height: 740 });
    await press(page, "0.2", false);
    const facts = await checkNarrow(page, width, "Chromium");
    console.log(`# ${width} px: Label1 ${facts.label1} px, checkbox ${facts.checkbox.join(" x ")}, Simulate ${facts.simulate.join(" x ")}`);
    // The diagram keeps its design pixels, in its box that a keyboard can scroll.
    assert.deepEqual(await page.$eval("#diagram", (svg) => [svg.getBoundingClientRect().width, svg.getBoundingClientRect().height]), [801, 289]);
    assert.deepEqual(await page.$eval("#diagramBox", (box) => [box.tabIndex, box.getAttribute("role"), box.getAttribute("aria-label")]),
                     [0, "region", "Pedigree diagram, scrolls sideways"]);
    await page.focus("#diagramBox");
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(() => document.getElementById("diagramBox").scrollLeft > 0, { timeout: 2000 });
    // The instructions, open, are a sheet that keeps to the screen and scrolls.
    await page.click("#Button3");
    const sheet = await page.$eval("#Form2", (f) => { const r = f.getBoundingClientRect(); return [r.left, r.right]; });
    assert.ok(sheet[0] >= 0 && sheet[1] <= width, `instructions within the screen: ${sheet}`);
    await checkNarrow(page, width, "Chromium, instructions open");
    // The sheet gives way to whatever takes the focus, at the top or the bottom.
    for (const id of ["Button1", "thetabox", "rbox", "DbMbb", "downloadCsv", "powerRun"]) {
      await page.focus(`#${id}`);
      const covered = await coveredByInstructions(page, id);
      assert.equal(covered, false, `${width} px: ${id} is covered by the instructions`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("where the window fits it keeps the designed layout, scaled by whole multiples only", async () => {
  for (const [width, scale] of [[1100, 1], [1366, 1], [1700, 2], [3840, 4]]) {
    const { page } = await openPage(browser, { width, height: 900 });
    const facts = await page.evaluate(() => ({
      narrow: document.documentElement.classList.contains("narrow"),
      transform: document.getElementById("stage").style.transform,
      simulate: [document.getElementById("Button1").offsetWidth, document.getElementById("Button1").offsetHeight],
      checkbox: document.getElementById("clval").offsetWidth,
      tabStop: document.getElementById("diagramBox").hasAttribute("tabindex"),
    }));
    assert.deepEqual(facts, { narrow: false, transform: scale === 1 ? "" : `scale(${scale})`, simulate: [75, 25], checkbox: 13, tabStop: false },
                     `at ${width} px`);
    await page.close();
  }
});

test("browser zoom at 200% doubles the text instead of being undone", async () => {
  const { page } = await openPage(browser, { width: 1366, height: 800 });
  const devicePixels = () => page.evaluate(() => ["Label1", "Label2", "Button1"].map((id) =>
    parseFloat(getComputedStyle(document.getElementById(id)).fontSize) * devicePixelRatio *
    (document.getElementById("stage").getBoundingClientRect().width / document.getElementById("stage").offsetWidth)));
  const normal = await devicePixels();
  // 200% zoom: half as many CSS pixels across, two device pixels to each.
  await page.setViewport({ width: 683, height: 400, deviceScaleFactor: 2 });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  const zoomed = await devicePixels();
  const ratios = zoomed.map((size, n) => size / normal[n]);
  console.log(`# text at 200% zoom over 100%: ${ratios.map((r) => r.toFixed(2)).join(", ")}`);
  for (const ratio of ratios) assert.ok(ratio >= 2, `zoom ratio ${ratio}`);
  await page.close();
});

/** The page's axe violations with every rule on, experimental ones included. */
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const experimental = Object.fromEntries(window.axe.getRules(["experimental"]).map((rule) => [rule.ruleId, { enabled: true }]));
    const result = await window.axe.run(document, { resultTypes: ["violations"], rules: experimental });
    return result.violations.flatMap((v) => v.nodes.map((node) => `${v.id} ${node.target.join(" ")}`));
  });
}

test("axe with every rule: no violation at 360 and 1366 px, default and high contrast, but the default's red results", async () => {
  for (const width of [360, 1366]) {
    for (const highContrast of [false, true]) {
      const { page } = await openPage(browser, { width, height: 800 });
      await press(page, "0.2", false);
      if (highContrast) await page.click("#highContrast");
      // The tables, open and filled, are checked too.
      await page.$$eval(".chart-table", (all) => all.forEach((details) => { details.open = true; }));
      const violations = await axeViolations(page);
      const allowed = highContrast ? [] : ["color-contrast #RF", "color-contrast #rsq", "color-contrast #Label9"];
      assert.deepEqual(violations.filter((v) => !allowed.includes(v)), [], `${width} px, high contrast ${highContrast}`);
      await page.close();
    }
  }
});

test("high contrast: chosen by the browser's setting or the switch; results 4.5:1, control edges 3:1", async () => {
  const { page } = await openPage(browser, { width: 1366, height: 800 });
  const cdp = await page.createCDPSession();
  const measure = () => page.evaluate(() => {
    const style = (id) => getComputedStyle(document.getElementById(id));
    const face = style("Form1").backgroundColor;
    return {
      on: document.documentElement.classList.contains("high-contrast"),
      switched: document.getElementById("highContrast").checked,
      face,
      results: ["RF", "rsq"].map((id) => style(id).color),
      edges: ["thetabox", "rbox", "DaMab", "Button1"].map((id) => style(id).borderTopColor),
    };
  });
  const before = await measure();
  assert.deepEqual([before.on, before.switched], [false, false]);
  await cdp.send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-contrast", value: "more" }] });
  await page.waitForFunction(() => document.documentElement.classList.contains("high-contrast"), { timeout: 2000 });
  const asked = await measure();
  assert.deepEqual([asked.on, asked.switched], [true, true]);
  const ratios = {
    results: asked.results.map((colour) => contrast(colour, asked.face)),
    edges: asked.edges.map((colour) => contrast(colour, asked.face)),
  };
  console.log(`# high contrast: results ${ratios.results.map((r) => r.toFixed(2)).join(", ")}:1, edges ${ratios.edges.map((r) => r.toFixed(2)).join(", ")}:1`);
  for (const ratio of ratios.results) assert.ok(ratio >= 4.5, `result text ${ratio}`);
  for (const ratio of ratios.edges) assert.ok(ratio >= 3, `control edge ${ratio}`);
  // The RF chart's band edges, as its legend draws their lines, over 3:1 on
  // the chart's white (a translucent colour blended over it first).
  await press(page, "0.2", false);
  const edgeColours = await page.$$eval("#rfChart .u-legend .u-series", (rows) => rows
    .filter((row) => /95%/.test(row.textContent))
    .map((row) => getComputedStyle(row.querySelector(".u-marker")).borderTopColor));
  assert.equal(edgeColours.length, 2);
  for (const colour of edgeColours) {
    const [r, g, b, a = 1] = colour.match(/[\d.]+/g).map(Number);
    const blended = [r, g, b].map((v) => Math.round(v * a + 255 * (1 - a)));
    const ratio = contrast(`rgb(${blended.join(",")})`, "rgb(255,255,255)");
    console.log(`# high contrast: band edge ${colour}, ${ratio.toFixed(2)}:1`);
    assert.ok(ratio >= 3, `band edge ${colour}: ${ratio}`);
  }
  // The user's own choice wins over the setting, and the default comes back exactly.
  await page.click("#highContrast");
  assert.deepEqual(await measure(), before);
  await page.close();
});

test("high contrast turns the cover, the panel's bevel and a saved picture with the window's face", async () => {
  const { page, problems } = await openPage(browser, { width: 1100, height: 800 });
  await press(page, "0.2", false);
  await page.click("#Button2");  // the cover shown
  /** Pixels of the panel as drawn: its face, inside the cover, its light and dark bevel edges. */
  const pixels = async () => {
    const form = await page.$eval("#Form1", (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y };
    });
    const shot = PNG.sync.read(Buffer.from(await page.screenshot({ clip: { ...form, width: 801, height: 289 } })));
    const at = (x, y) => {
      const i = (shot.width * y + x) * 4;
      return "#" + [0, 1, 2].map((c) => shot.data[i + c].toString(16).padStart(2, "0")).join("");
    };
    // The face right of the command row, the cover's middle, the bevel's top
    // and bottom rows.
    return { face: at(600, 20), cover: at(400, 120), light: at(400, 0), dark: at(400, 288) };
  };
  const picture = async () => {
    const svg = await page.evaluate(() => window.LinkagePicture());
    return { ground: svg.match(/<rect [^>]*fill="([^"]+)"/)[1], cover: svg.match(/<g id="hideped" fill="([^"]+)"/)?.[1] };
  };
  assert.deepEqual(await pixels(), { face: "#efefef", cover: "#efefef", light: "#ffffff", dark: "#9f9f9f" });
  assert.deepEqual(await picture(), { ground: "rgb(239, 239, 239)", cover: "rgb(239, 239, 239)" });
  await page.click("#highContrast");
  assert.deepEqual(await pixels(), { face: "#ffffff", cover: "#ffffff", light: "#ffffff", dark: "#000000" });
  assert.deepEqual(await picture(), { ground: "rgb(255, 255, 255)", cover: "rgb(255, 255, 255)" });
  await page.click("#highContrast");
  assert.deepEqual(await pixels(), { face: "#efefef", cover: "#efefef", light: "#ffffff", dark: "#9f9f9f" });
  assert.deepEqual(problems, []);
  await page.close();
});

/**
 * What each part of the diagram adds to its pixels: the diagram is shot as
 * shown and again with the part's elements taken out, and for every pixel
 * the part changes, the contrast between the part and what lies beneath.
 */
async function partPixels(page, parts) {
  const clip = await page.$eval("#diagram", (svg) => {
    const r = svg.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  const shot = async () => PNG.sync.read(Buffer.from(await page.screenshot({ clip })));
  const shown = await shot();
  const result = {};
  for (const [what, selector] of Object.entries(parts)) {
    const taken = await page.$$eval(selector, (elements) => elements.map((e) => { e.style.display = "none"; }).length);
    assert.ok(taken > 0, `${what}: ${selector}`);
    const beneath = await shot();
    await page.$$eval(selector, (elements) => elements.forEach((e) => { e.style.display = ""; }));
    const ratios = [];
    for (let i = 0; i < shown.data.length; i += 4) {
      const a = shown.data.subarray(i, i + 3), b = beneath.data.subarray(i, i + 3);
      if (a[0] !== b[0] || a[1] !== b[1] || a[2] !== b[2]) ratios.push(contrast(`rgb(${a.join(",")})`, `rgb(${b.join(",")})`));
    }
    result[what] = { pixels: ratios.length, faint: ratios.filter((r) => r < 3).length };
  }
  return result;
}

/**
 * The shown cover's edge, pixel by pixel around it, against the cover's own
 * face just inside: how many edge pixels there are and how many stand out at
 * 3:1. (A frame beneath runs along the same pixels, so taking the edge out
 * would change nothing.)
 */
async function coverEdge(page) {
  const { clip, box } = await page.evaluate(() => {
    const svg = document.getElementById("diagram");
    const r = svg.getBoundingClientRect();
    const b = document.querySelector("#hideped path[fill='#000']").getBBox();
    return { clip: { x: r.x, y: r.y, width: r.width, height: r.height }, box: { x: b.x, y: b.y, width: b.width, height: b.height } };
  });
  const shot = PNG.sync.read(Buffer.from(await page.screenshot({ clip })));
  const at = (x, y) => `rgb(${[...shot.data.subarray((shot.width * y + x) * 4, (shot.width * y + x) * 4 + 3)].join(",")})`;
  const [left, top, right, bottom] = [box.x, box.y, box.x + box.width - 1, box.y + box.height - 1];
  const pairs = [];
  for (let x = left + 1; x < right; ++x) pairs.push([at(x, top), at(x, top + 1)], [at(x, bottom), at(x, bottom - 1)]);
  for (let y = top + 1; y < bottom; ++y) pairs.push([at(left, y), at(left + 1, y)], [at(right, y), at(right - 1, y)]);
  return { pixels: pairs.length, faint: pairs.filter(([a, b]) => contrast(a, b) < 3).length };
}

/**
 * The diagram's parts after a press that rings many daughters: the rings
 * and outlines with the cover off, then the cover's edge with it shown.
 */
async function diagramParts(page) {
  const open = await partPixels(page, {
    "generation boxes": "#diagram g[id^='Shape']",
    "glyph outlines": "#diagram > path[fill='#000']",
    rings: "#diagram g[fill='#000']:has(> use)",
  });
  await page.click("#Button2");
  const edge = await coverEdge(page);
  await page.click("#Button2");
  return { ...open, "cover edge": edge };
}

/** A press with enough recombinants to ring many daughters. */
async function pressWithRings(page) {
  await press(page, "0.5", false);
  const rings = await page.$$eval("#diagram use[visibility='visible']", (uses) => uses.length);
  assert.ok(rings >= 10, `${rings} rings`);
}

/** Every part drawn, each pixel of it at 3:1 against what it covers. */
function assertStandard(standard, where) {
  for (const [what, { pixels, faint }] of Object.entries(standard)) {
    assert.ok(pixels > 0 && faint === 0, `${where}: ${what} ${JSON.stringify(standard[what])}`);
  }
}

test("forced colours, dark and light: every pixel of the diagram's outlines, boxes, rings and cover edge stands out", async () => {
  const { page, problems } = await openPage(browser, { width: 1100, height: 800 });
  const cdp = await page.createCDPSession();
  const measure = () => diagramParts(page);
  await pressWithRings(page);
  const standard = await measure();
  assertStandard(standard, "standard look");
  for (const scheme of ["dark", "light"]) {
    await cdp.send("Emulation.setEmulatedMedia", {
      features: [{ name: "forced-colors", value: "active" }, { name: "prefers-color-scheme", value: scheme }],
    });
    const forced = await measure();
    console.log(`# forced colours, ${scheme}: ${JSON.stringify(forced)}`);
    // The same pixels as in the standard look, each at 3:1 or more against
    // what it covers.
    assert.deepEqual(forced, standard, scheme);
    const legend = await page.evaluate(() => ({
      outline: getComputedStyle(document.querySelector("#legend path[fill='#000']")).fill,
      background: getComputedStyle(document.body).backgroundColor,
    }));
    assert.ok(contrast(legend.outline, legend.background) >= 3, `${scheme}: legend ${JSON.stringify(legend)}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("the instructions scroll by wheel and keys, stay off the focused control, and Escape closes them", async () => {
  const { page, problems } = await openPage(browser, { width: 1366, height: 800 });
  await page.click("#Button3");
  const memo = await page.$("#Form2_Memo1");
  assert.ok(await memo.evaluate((m) => m.scrollHeight > m.clientHeight), "the text is longer than its box");
  const box = await memo.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel({ deltaY: 200 });
  await page.waitForFunction(() => document.getElementById("Form2_Memo1").scrollTop > 0);
  await memo.evaluate((m) => { m.scrollTop = 0; });
  await page.focus("#Form2_Memo1");
  await page.keyboard.press("PageDown");
  assert.ok(await memo.evaluate((m) => m.scrollTop > 0), "PageDown scrolls the text");
  // The result boxes it covers at its designed place take the focus in turn.
  for (const id of ["rbox", "nrbox", "DaMab", "DbMbb", "Button1", "Button3"]) {
    await page.focus(`#${id}`);
    const covered = await coveredByInstructions(page, id);
    assert.equal(covered, false, `${id} is covered`);
  }
  await page.focus("#Form2_Memo1");
  await page.keyboard.press("Escape");
  assert.equal(await page.$eval("#Form2", (f) => f.hidden), true);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the charts' numbers as tables: one row per press, latest first and capped; one row per number of pedigrees", async () => {
  const { page, problems } = await openPage(browser, { width: 1366, height: 800 });
  for (const theta of ["0.2", "0.3", "0.1"]) await press(page, theta, false);
  const history = "#history .chart-table";
  await page.$eval(history, (details) => { details.open = true; });
  const rows = () => page.$$eval(`${history} tbody tr`, (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  const shown = await rows();
  assert.deepEqual(shown.map((r) => r[0]), ["3", "2", "1"]);
  assert.deepEqual(shown.map((r) => r[2]), ["0.1000", "0.3000", "0.2000"]);
  // RF of the first press: 10 recombinants of 62.
  assert.equal(shown[2][1], (10 / 62).toFixed(4));
  assert.deepEqual(await page.$$eval(`${history} thead th`, (ths) => ths.map((th) => th.textContent)),
                   ["press", "RF", "theta", "95% low", "95% high", "chi-square"]);
  // While open it follows the presses; past its cap it says where the rest is.
  await page.evaluate(() => { for (let n = 0; n < 1000; ++n) document.getElementById("Button1").click(); });
  await page.waitForFunction((selector) => document.querySelector(selector)?.textContent.includes("1003"), {}, `${history} tbody tr`);
  const capped = await rows();
  assert.equal(capped.length, 1000);
  assert.deepEqual([capped[0][0], capped[999][0]], ["1003", "4"]);
  assert.equal(await page.$eval(`${history} .note`, (p) => p.textContent),
               "The table shows the latest 1000 of 1003 presses; the CSV download holds them all.");

  await page.$eval("#powerTheta", (input) => { input.value = "0.3"; });
  await page.$eval("#powerN", (input) => { input.value = "12"; });
  await page.$eval("#powerR", (input) => { input.value = "50"; });
  await page.click("#powerRun");
  await page.waitForFunction(() => window.LinkagePower.runs() > 0, { timeout: 20000 });
  await page.$eval("#power .chart-table", (details) => { details.open = true; });
  const power = await page.$$eval("#power .chart-table tbody tr", (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  const curves = await page.evaluate(() => window.LinkagePower.chart().data.map((s) => Array.from(s)));
  assert.deepEqual(power, curves[0].map((n, i) => [String(n), curves[1][i].toFixed(3), curves[2][i].toFixed(3)]));
  assert.equal(power.length, 12);
  assert.deepEqual(problems, []);
  await page.close();
});

test("Firefox, forced colours dark and light: every pixel of the diagram's outlines, boxes, rings and cover edge stands out", async () => {
  // Firefox forces its colours where the user overrides the page's always;
  // these two are a dark and a light theme's text on background.
  const looks = {
    standard: {},
    dark: { "browser.display.foreground_color": "#ffffff", "browser.display.background_color": "#000000" },
    light: { "browser.display.foreground_color": "#000000", "browser.display.background_color": "#ffffff" },
  };
  const measured = {};
  for (const [look, colours] of Object.entries(looks)) {
    const forced = look === "standard" ? {} : { "browser.display.document_color_use": 2 };
    const prefs = { ...forced, ...colours };
    for (const [name, value] of Object.entries(colours)) prefs[`${name}.dark`] = value;
    const firefox = await launchFirefox({ prefs });
    try {
      const { page, problems } = await openPage(firefox, { width: 1100, height: 800 });
      const state = await page.evaluate(() => ({
        forced: matchMedia("(forced-colors: active)").matches, background: getComputedStyle(document.body).backgroundColor,
      }));
      assert.equal(state.forced, look !== "standard", look);
      if (look !== "standard") assert.equal(state.background, look === "dark" ? "rgb(0, 0, 0)" : "rgb(255, 255, 255)");
      await pressWithRings(page);
      measured[look] = await diagramParts(page);
      console.log(`# Firefox, ${look}: ${JSON.stringify(measured[look])}`);
      assert.deepEqual(problems, []);
    } finally {
      await firefox.close();
    }
  }
  assertStandard(measured.standard, "Firefox standard look");
  assert.deepEqual(measured.dark, measured.standard, "dark");
  assert.deepEqual(measured.light, measured.standard, "light");
});

test("Firefox: the narrow layout at 360 px", async () => {
  const firefox = await launchFirefox();
  try {
    const { page, problems } = await openPage(firefox, { width: 360, height: 740 });
    await press(page, "0.2", false);
    await checkNarrow(page, 360, "Firefox");
    assert.deepEqual(problems, []);
  } finally {
    await firefox.close();
  }
});
