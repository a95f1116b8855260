// The page in a second engine, Firefox ESR: the same presses, errors, power
// curves and decimal comma as in Chromium, so that nothing the page relies on
// is one browser's alone. The pixel comparison with the desktop window stays
// with Chromium, whose rendering it was made against.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  launchFirefox, openPage, press, resultTexts, errorShown, batchLines, seededPresses, pageLine, pagePower, batchPower,
  languageSeparators, separatorMismatches, kSeparatorRegions,
} from "./harness.mjs";

let browser;
before(async () => { browser = await launchFirefox(); });
after(async () => { await browser.close(); });

test("Firefox: seeded presses give exactly linkage-batch's lines, errors included", async () => {
  const presses = seededPresses(20261216, 120);
  const expected = batchLines(presses);
  const { page, problems } = await openPage(browser);
  for (let n = 0; n < presses.length; ++n) {
    const [theta, tick] = presses[n];
    await press(page, theta, tick);
    assert.equal(await pageLine(page), expected[n], `press ${n + 1}: theta '${theta}', tick ${tick}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("Firefox: the power worker draws linkage-batch power's curves with either module", async () => {
  const { page, problems } = await openPage(browser);
  const expected = batchPower("0.3", 40, 150);
  for (const simd of [true, false]) {
    const { curves, ranWithSimd } = await pagePower(page, "0.3", 40, 150, simd);
    assert.equal(ranWithSimd, simd);
    assert.deepEqual(curves, expected, simd ? "SIMD module" : "page's module");
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("Firefox's Intl gives every separator of the program's table", async () => {
  const page = await browser.newPage();
  assert.deepEqual(await page.evaluate(separatorMismatches, languageSeparators(), kSeparatorRegions), []);
  await page.close();
});

test("Firefox: a German browser reads and writes the comma", async () => {
  const german = await launchFirefox({ languages: "de-DE" });
  try {
    const { page, problems } = await openPage(german);
    await press(page, "0.2", false);
    // A German browser gets the page, and so the message, in German.
    assert.equal(await errorShown(page), "'0.2' ist kein gültiger Gleitkommawert.");
    await page.keyboard.press("Escape");
    assert.equal(await errorShown(page), null);
    await press(page, "0,2", false);
    assert.deepEqual(await resultTexts(page), ["10", "52", "RF = 0,16", "10", "2", "11", "9", "Chi = 2,67"]);
    assert.deepEqual(problems, []);
  } finally {
    await german.close();
  }
});
