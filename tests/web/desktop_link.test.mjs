// A session moves between the editions by its link: a link copied from the
// desktop's classroom window opens in the page, and one from the page's
// address opens in the desktop, to the same 252 glyph fills, 62 rings,
// result texts and theta box.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openPage, press, resultTexts, diagramState, desktopWindow, waitFor } from "./harness.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const kResults = ["rbox", "nrbox", "RF", "DaMab", "DaMbb", "DbMab", "DbMbb", "rsq"];

/** The page's window as the desktop helper prints its own. */
async function pageWindow(page) {
  const texts = await resultTexts(page);
  const shown = { ...(await diagramState(page)) };
  kResults.forEach((id, n) => { shown[id] = texts[n]; });
  shown.thetabox = await page.$eval("#thetabox", (box) => box.value);
  return shown;
}

function assertSameWindow(pageShown, desktop, what) {
  assert.equal(Object.keys(pageShown).length, 252 + 62 + kResults.length + 1);
  for (const [id, value] of Object.entries(pageShown)) assert.equal(desktop.state[id], value, `${what}: ${id}`);
}

// Thetas that repeat, a tick, a text that does not read and the cover.
const kActions = ["simulate:0:0.2", "simulate:0:0.2", "simulate:1:0.35", "simulate:0:abc", "simulate:0:0.1", "cover",
                  "simulate:0:0.05"];

test("a link copied from the desktop opens in the page to the same window", async () => {
  const desktop = desktopWindow(kActions);
  const fragment = desktop.state.fragment;
  assert.match(fragment, /^v1&/);
  const { page, problems } = await openPage(browser, { fragment: "#" + fragment });
  assertSameWindow(await pageWindow(page), desktop, "desktop to page");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a link from the page's address opens in the desktop to the same window", async () => {
  const { page, problems } = await openPage(browser);
  for (const action of kActions) {
    if (action === "cover") {
      await page.click("#Button2");
    } else {
      const [, tick, theta] = action.split(":");
      await press(page, theta, tick === "1");
      // A text that does not read opens the error box; closed as a student would.
      if (await page.$eval("#ErrorBox", (box) => box.open)) await page.click("#ErrorOK");
    }
  }
  // The page writes its address at most every 250 ms in a burst of presses.
  await waitFor(() => page.evaluate(() => location.hash.includes("p=")), "the page's address holds the session");
  await new Promise((resolve) => setTimeout(resolve, 600));
  const link = await page.evaluate(() => location.href);
  const desktop = desktopWindow(["link:" + link]);
  assertSameWindow(await pageWindow(page), desktop, "page to desktop");
  assert.equal("#" + desktop.state.fragment, await page.evaluate(() => location.hash));
  assert.deepEqual(problems, []);
  await page.close();
});
