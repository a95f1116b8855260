// Presses typed and clicked in the page give what the program gives without
// a window (linkage-batch's script mode) and what the desktop window shows.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { PNG } from "pngjs";
import {
  launch, openPage, press, resultTexts, errorShown, diagramState, batchLines, desktopWindow, differingPixels,
  seededPresses, pageLine,
} from "./harness.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

test("seeded presses give exactly linkage-batch's lines, and a failed theta changes nothing", async () => {
  const presses = seededPresses(20261215, 240);
  const expected = batchLines(presses);
  assert.equal(expected.length, presses.length);

  const { page, problems } = await openPage(browser);
  const lines = [];
  for (const [theta, tick] of presses) {
    const before = [await resultTexts(page), await diagramState(page)];
    await press(page, theta, tick);
    const line = await pageLine(page);
    lines.push(line);
    if (line.startsWith("error:")) {
      assert.deepEqual([await resultTexts(page), await diagramState(page)], before, `theta '${theta}' changed the window`);
    }
  }
  for (let n = 0; n < presses.length; ++n) {
    assert.equal(lines[n], expected[n], `press ${n + 1}: theta '${presses[n][0]}', tick ${presses[n][1]}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a long pooled run ends on linkage-batch's last line", async () => {
  const count = 400;
  const expected = batchLines(Array.from({ length: count }, () => ["0.2", false]));
  const { page, problems } = await openPage(browser);
  await page.evaluate((n) => { for (let i = 0; i < n; ++i) document.getElementById("Button1").click(); }, count);
  assert.equal((await resultTexts(page)).join("\t"), expected[count - 1]);
  assert.equal(await errorShown(page), null);
  assert.deepEqual(problems, []);
  await page.close();
});

// Each case: the actions, done in the page and in the desktop window.
const kPictures = [
  { name: "start", actions: [] },
  { name: "first pedigree", actions: ["simulate:0:0.2"] },
  { name: "cover over the second", actions: ["simulate:0:0.2", "simulate:1:0.3", "cover"] },
  { name: "all rings, then none", actions: ["simulate:0:1", "simulate:0:0.45", "simulate:0:0"] },
  { name: "simulated under the cover, uncovered", actions: ["cover", "simulate:0:1", "simulate:0:0.2", "cover"] },
];

test("glyph fills, rings and the diagram's pixels equal the desktop window's after the same presses", async () => {
  for (const { name, actions } of kPictures) {
    const desktop = desktopWindow(actions);
    const { page, problems } = await openPage(browser);
    for (const action of actions) {
      if (action === "cover") {
        await page.click("#Button2");
      } else {
        const [, tick, theta] = action.split(":");
        await press(page, theta, tick === "1");
      }
    }
    const state = await diagramState(page);
    assert.equal(Object.keys(state).length, 252 + 62);
    for (const [id, value] of Object.entries(state)) assert.equal(value, desktop.state[id], `${name}: ${id}`);

    const form = await page.$eval("#Form1", (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y };
    });
    const shot = PNG.sync.read(Buffer.from(await page.screenshot({ clip: { ...form, width: 801, height: 397 } })));
    // Panel1 below the command row: every box, glyph, ring and the cover.
    const differing = differingPixels(shot, desktop.image, { x: 0, y: 36, width: 801, height: 253 });
    assert.equal(differing.length, 0, `${name}: ${differing.length} pixels differ, first at ${differing[0]}`);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("the first pedigree rings the daughters the window rings and paints the founder D M / d m", async () => {
  const { page } = await openPage(browser);
  await press(page, "0.2", false);
  const state = await diagramState(page);
  const shown = Object.keys(state).filter((id) => id.startsWith("r") && state[id] === "visible");
  assert.deepEqual(shown.sort(), ["r1_1", "r3_5", "r3_6", "r4_4", "r4_10", "r4_11", "r4_12", "r4_16", "r5_23", "r5_25"].sort());
  assert.deepEqual(["g0_d1", "g0_m1", "g0_d2", "g0_m2"].map((id) => state[id]), ["#ff0000", "#ff0000", "#ffffff", "#ffffff"]);
  await page.close();
});
