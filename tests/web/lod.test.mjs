// The classroom's LOD score curve, the pedigree saved as a picture, and how
// the history charts read: checked in the page against what is worked out
// here from the counts the window shows.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { PNG } from "pngjs";
import { launch, openPage, press } from "./harness.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

/** The pooled phase-known LOD at theta, straight from its definition (0 log 0 = 0). */
function lodAt(r, nr, theta) {
  const term = (count, p) => (count === 0 ? 0 : count * Math.log10(p));
  return term(r, theta) + term(nr, 1 - theta) + (r + nr) * Math.log10(2);
}

/** Where the curve falls to `level` between `from` and `to`, by a scan and then the secant rule. */
function crossing(r, nr, level, from, to) {
  const f = (t) => lodAt(r, nr, t) - level;
  const steps = 2000;
  let a = from;
  for (let k = 1; k <= steps; ++k) {
    const b = from + ((to - from) * k) / steps;
    if (Math.sign(f(b)) !== Math.sign(f(a)) || f(b) === 0) {
      let [x0, x1] = [a, b];
      for (let n = 0; n < 100 && Math.abs(x1 - x0) > 1e-15; ++n) {
        const x2 = x1 - (f(x1) * (x1 - x0)) / (f(x1) - f(x0));
        if (!Number.isFinite(x2)) break;
        [x0, x1] = [x1, Math.min(Math.max(x2, a), b)];
      }
      return x1;
    }
    a = b;
  }
  return null;  // no crossing: the interval runs to the range's end
}

/**
 * What the page shows of the curve: counts, table cells, chart data and the
 * summary, the chart scrolled into view first (the presses leave it below the
 * window, where it is drawn only as it comes into view).
 */
async function lodShown(page) {
  await page.$eval("#lodChart", (chart) => chart.scrollIntoView());
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() =>
    setTimeout(resolve, 0)))));
  return page.evaluate(() => {
    const view = window.LinkageCharts.lod();
    const cell = (row) => [...row.cells].map((c) => c.textContent);
    return {
      r: Number(document.getElementById("rbox").value),
      nr: Number(document.getElementById("nrbox").value),
      rows: [...document.querySelectorAll("#lodTable tbody tr")].map(cell),
      maximum: cell(document.querySelector("#lodTable tfoot tr")),
      chart: view.chart.data.map((series) => [...series]),
      summary: document.getElementById("lodSummary").textContent,
      inDetails: document.querySelector("details #lodTable") !== null,
    };
  });
}

test("the LOD table and chart hold the pooled curve, its maximum and its 1-LOD support interval", async () => {
  const { page, problems } = await openPage(browser);
  // Pooled and cleared presses, a theta with no recombinant, and one that
  // does not parse and changes nothing.
  const presses = [["0.2", false], ["0.2", false], ["0.3", true], ["0.35", false], ["abc", false], ["0", true],
                   ["0.45", false], ["0.5", true]];
  for (const [index, [theta, tick]] of presses.entries()) {
    await press(page, theta, tick);
    if (theta === "abc") {
      await page.keyboard.press("Enter");  // closes the error box
      continue;
    }
    // The table is opened after the second press: what it shows then, and
    // at each press after, is the curve of the counts at that moment.
    if (index === 1) await page.click("#lodDetails summary");
    const shown = await lodShown(page);
    const { r, nr } = shown;
    const n = r + nr;
    const what = `after theta ${theta}: R ${r}, NR ${nr}`;
    assert.ok(shown.inDetails, "the table sits in a <details>");
    if (index > 0) assert.equal(shown.rows.length, 51, what);
    shown.rows.forEach(([theta, lod], k) => {
      assert.equal(theta, (k / 100).toFixed(2), what);
      const expected = lodAt(r, nr, k / 100);
      if (Number.isFinite(expected)) {
        assert.ok(Math.abs(Number(lod) - expected) <= 0.5e-4 + 1e-9, `${what}: theta ${theta} shows ${lod}, not ${expected}`);
      } else {
        assert.ok(k === 0 && r > 0 && Number.isNaN(Number(lod)), `${what}: theta ${theta} shows ${lod}`);
      }
    });
    // The chart's curve at full precision, at every point it draws.
    const [xs, lods, threshold, support, maximum] = shown.chart;
    xs.forEach((x, k) => {
      const expected = lodAt(r, nr, x);
      if (Number.isFinite(expected)) {
        assert.ok(Math.abs(lods[k] - expected) <= 1e-12 * Math.max(1, Math.abs(expected)), `${what}: chart at ${x}`);
      } else {
        assert.equal(lods[k], null, `${what}: chart at ${x}`);
      }
      assert.equal(threshold[k], 3);
    });
    // The maximum: at RF, or at 0.5 where RF is beyond it.
    const peakTheta = r / n <= 0.5 ? r / n : 0.5;
    const peak = lodAt(r, nr, peakTheta);
    const drawnPeak = maximum.findIndex((v) => v !== null);
    assert.ok(Math.abs(xs[drawnPeak] - peakTheta) <= 1e-15, `${what}: peak drawn at ${xs[drawnPeak]}`);
    assert.ok(Math.abs(maximum[drawnPeak] - peak) <= 1e-9, `${what}: peak ${maximum[drawnPeak]}`);
    if (index > 0) {
      assert.ok(shown.maximum[0].includes(peakTheta.toFixed(4)), `${what}: ${shown.maximum[0]}`);
      assert.ok(Math.abs(Number(shown.maximum[1]) - peak) <= 0.5e-4 + 1e-9, `${what}: ${shown.maximum[1]}`);
    }
    // The support interval, found here by another method.
    const low = r === 0 ? 0 : crossing(r, nr, peak - 1, 1e-300, peakTheta) ?? 0;
    const high = crossing(r, nr, peak - 1, peakTheta, 0.5) ?? 0.5;
    const drawn = xs.filter((_, k) => support[k] !== null);
    assert.ok(Math.abs(drawn[0] - low) <= 1e-9, `${what}: interval from ${drawn[0]}, not ${low}`);
    assert.ok(Math.abs(drawn[drawn.length - 1] - high) <= 1e-9, `${what}: interval to ${drawn.at(-1)}, not ${high}`);
    for (const k of support.keys()) if (support[k] !== null) assert.ok(Math.abs(support[k] - (peak - 1)) <= 1e-9);
    const numbers = shown.summary.match(/-?\d+\.\d+/g).map(Number);
    assert.equal(numbers.length, 4, shown.summary);
    const [sumPeak, sumTheta, sumLow, sumHigh] = numbers;
    assert.ok(Math.abs(sumPeak - peak) <= 0.005 + 1e-9, shown.summary);
    for (const [text, value] of [[sumTheta, peakTheta], [sumLow, low], [sumHigh, high]]) {
      assert.ok(Math.abs(text - value) <= 0.0005 + 1e-9, `${shown.summary}: ${value}`);
    }
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("the open LOD table is read as a table: caption, column and row headers, no axe violation", async () => {
  const require = createRequire(import.meta.url);
  const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  const { page, problems } = await openPage(browser);
  await press(page, "0.2", false);
  await page.click("#lodDetails summary");
  const shape = await page.evaluate(() => {
    const table = document.getElementById("lodTable");
    return {
      caption: table.caption.textContent,
      columns: [...table.tHead.rows[0].cells].map((c) => [c.tagName, c.scope, c.textContent]),
      rowHeads: [...table.tBodies[0].rows].every((r) => r.cells[0].tagName === "TH" && r.cells[0].scope === "row"),
      footHead: [table.tFoot.rows[0].cells[0].tagName, table.tFoot.rows[0].cells[0].scope],
      chartName: document.getElementById("lodChart").getAttribute("aria-label"),
      // Read with the classroom section, not spoken at every press beside
      // the press's own announcement.
      live: ["role", "aria-live"].map((name) => document.getElementById("lodSummary").getAttribute(name)),
    };
  });
  assert.ok(shape.caption.length > 0);
  assert.deepEqual(shape.columns.map((c) => c.slice(0, 2)), [["TH", "col"], ["TH", "col"]]);
  assert.ok(shape.columns.every((c) => c[2].length > 0));
  assert.ok(shape.rowHeads);
  assert.deepEqual(shape.footHead, ["TH", "row"]);
  assert.ok(shape.chartName.length > 0);
  assert.deepEqual(shape.live, [null, null]);
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document.getElementById("classroom"), { resultTypes: ["violations"] });
    return result.violations.filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
  assert.deepEqual(violations, []);
  assert.deepEqual(problems, []);
  await page.close();
});

/** Captures what the page saves: each download's name and bytes. */
async function captureDownloads(page) {
  await page.evaluate(() => {
    window.savedFiles = [];
    HTMLAnchorElement.prototype.click = function click() {
      // Read at once: the page lets go of the address soon after.
      const name = this.download;
      window.savedFiles.push(fetch(this.href).then((r) => r.arrayBuffer())
        .then((bytes) => ({ name, bytes: Array.from(new Uint8Array(bytes)) })));
    };
  });
}

test("the saved pedigree is a standalone SVG with the 252 glyphs as shown, and a PNG of it", async () => {
  const { page, problems } = await openPage(browser);
  await press(page, "0.2", false);
  await press(page, "0.3", false);
  await page.click("#Button2");  // the cover
  await captureDownloads(page);
  await page.click("#savePedigreeSvg");
  await page.click("#savePedigreePng");
  await page.waitForFunction(() => window.savedFiles.length === 2, { timeout: 5000 });  // the PNG is drawn first
  const files = await page.evaluate(() => Promise.all(window.savedFiles));
  assert.deepEqual(files.map((f) => f.name), ["pedigree.svg", "pedigree.png"]);
  const svgText = Buffer.from(files[0].bytes).toString("utf8");

  // Parsed as a file of its own, it shows what the window shows.
  const read = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, "image/svg+xml");
    const root = doc.documentElement;
    const glyphs = [...doc.querySelectorAll("[id]")].filter((e) => /^g\d+(_\d+)?_[dm][12]$/.test(e.id));
    const rings = [...doc.querySelectorAll("use[id^=r]")];
    const live = (id) => document.getElementById(id);
    return {
      error: doc.querySelector("parsererror") !== null,
      root: [root.namespaceURI, root.localName, root.getAttribute("width"), root.getAttribute("height"),
             root.getAttribute("viewBox")],
      glyphs: glyphs.length,
      fillsAsShown: glyphs.every((g) => g.getAttribute("fill") === live(g.id).getAttribute("fill")),
      redGlyphs: glyphs.filter((g) => g.getAttribute("fill") !== live("g0_d2").getAttribute("fill")).length,
      rings: rings.length,
      ringsAsShown: rings.every((r) => r.getAttribute("visibility") === live(r.id).getAttribute("visibility")),
      cover: doc.getElementById("hideped")?.getAttribute("visibility"),
      ringOutline: doc.getElementById(rings[0].getAttribute("href").slice(1)) !== null,
    };
  }, svgText);
  assert.equal(read.error, false);
  assert.ok(svgText.startsWith("<?xml"));
  assert.equal(read.root[0], "http://www.w3.org/2000/svg");
  assert.equal(read.root[1], "svg");
  const [width, height] = [Number(read.root[2]), Number(read.root[3])];
  const box = read.root[4].split(" ").map(Number);
  assert.deepEqual(box.slice(2), [width, height], "one pixel per design pixel");
  assert.equal(read.glyphs, 252);
  assert.ok(read.fillsAsShown);
  assert.ok(read.redGlyphs > 0 && read.redGlyphs < 252);
  assert.equal(read.rings, 62);
  assert.ok(read.ringsAsShown);
  assert.equal(read.cover, "visible");
  assert.ok(read.ringOutline, "a ring's outline travels with the file");

  // The PNG is that picture: its size, and a red glyph of generation 5
  // (under the cover nothing shows) in red at its place.
  const png = PNG.sync.read(Buffer.from(files[1].bytes));
  assert.deepEqual([png.width, png.height], [width, height]);
  const spot = await page.evaluate(() => {
    const red = [...document.querySelectorAll("#diagram [id^=g5_]")]
      .find((g) => g.getAttribute("fill") !== document.getElementById("g0_d2").getAttribute("fill"));
    const b = red.getBBox();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2, fill: red.getAttribute("fill") };
  });
  const px = Math.floor(spot.x - box[0]);
  const py = Math.floor(spot.y - box[1]);
  const at = (py * png.width + px) * 4;
  const hex = "#" + [0, 1, 2].map((c) => png.data[at + c].toString(16).padStart(2, "0")).join("");
  assert.equal(hex, spot.fill.toLowerCase());
  assert.deepEqual(problems, []);
  await page.close();
});

test("the history charts count whole presses and draw theta over the 95% band", async () => {
  const { page, problems } = await openPage(browser);
  const splits = () => page.evaluate(() => {
    const { rfChart, chiChart } = window.LinkageCharts.history();
    return [rfChart, chiChart].map((chart) => chart.axes[0]._splits.filter((v) => v >= chart.scales.x.min && v <= chart.scales.x.max));
  });
  for (let n = 1; n <= 7; ++n) {
    await press(page, "0.2", false);
    if (n === 2 || n === 7) {
      for (const ticks of await splits()) {
        assert.ok(ticks.length >= 2, `after ${n} presses: ${ticks}`);
        assert.ok(ticks.every(Number.isInteger), `after ${n} presses: ${ticks}`);
      }
    }
  }
  // The theta line in its own colour where it runs through the band.
  const colours = await page.evaluate(() => {
    const { rfChart } = window.LinkageCharts.history();
    const ctx = rfChart.ctx;
    const y = Math.round(rfChart.valToPos(0.2, "y", true));
    const left = Math.round(rfChart.valToPos(2, "x", true));
    const right = Math.round(rfChart.valToPos(7, "x", true));
    const pixels = ctx.getImageData(left, y - 1, right - left, 3).data;
    const out = [];
    for (let i = 0; i < pixels.length; i += 4) out.push([pixels[i], pixels[i + 1], pixels[i + 2]]);
    return out;
  });
  const theta = [0x20, 0x60, 0xc0];
  const near = colours.filter((c) => Math.hypot(c[0] - theta[0], c[1] - theta[1], c[2] - theta[2]) <= 10);
  assert.ok(near.length >= 10, `theta's colour at ${near.length} pixels of the line's row`);
  assert.deepEqual(problems, []);
  await page.close();
});
