// The error box as a person meets it: after a mistyped theta its caption
// stands inside its title bar in the window's title font, and its OK button
// looks like the window's own buttons, in every language the page offers,
// wide and narrow. Markup that nests the box in another section (whose
// headings and buttons are styled otherwise) fails here.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { pathToFileURL } from "node:url";
import { launch, pagePath, press, errorShown } from "./harness.mjs";

let browser;
before(async () => { browser = await launch(["--accept-lang=en-US", "--lang=en-US"]); });
after(async () => { await browser?.close(); });

async function open(query, width) {
  const page = await browser.newPage();
  await page.setViewport({ width, height: 800, deviceScaleFactor: 1 });
  await page.goto(pathToFileURL(pagePath).href + query);
  await page.waitForSelector("body[data-ready]", { timeout: 10000 });
  return page;
}

/** What the open box's caption and button look like beside the window's title and Simulate. */
function boxFacts(page) {
  return page.evaluate(() => {
    const font = (element) => {
      const style = getComputedStyle(element);
      return { family: style.fontFamily, size: style.fontSize, weight: style.fontWeight };
    };
    const box = document.getElementById("ErrorBox");
    const bar = box.querySelector(".titlebar");
    const caption = document.getElementById("ErrorCaption");
    const range = document.createRange();
    range.selectNodeContents(caption);
    const text = range.getBoundingClientRect();
    const barRect = bar.getBoundingClientRect();
    const ok = document.getElementById("ErrorOK");
    const simulate = document.getElementById("Button1");
    const look = (element) => {
      const style = getComputedStyle(element);
      return { size: style.fontSize, height: style.height, border: style.borderTopWidth, background: style.backgroundImage };
    };
    return {
      parent: box.parentElement.id || box.parentElement.tagName,
      captionText: caption.textContent,
      inside: text.width > 0 && text.left >= barRect.left - 0.5 && text.right <= barRect.right + 0.5 &&
              text.top >= barRect.top - 0.5 && text.bottom <= barRect.bottom + 0.5,
      clipped: caption.scrollWidth > caption.clientWidth + 1 || caption.scrollHeight > caption.clientHeight + 1,
      captionFont: font(caption),
      titleFont: font(document.querySelector("#frame > .titlebar")),
      ok: look(ok),
      windowButton: look(simulate),
    };
  });
}

test("the error box's caption lies in its title bar in the title font, in every language, wide and narrow", async () => {
  const first = await open("", 1100);
  const languages = await first.$$eval("#language option", (options) => options.map((o) => o.value));
  await first.close();
  // The pseudo-language stretches every text, the caption included.
  if (!languages.includes("en-XA")) languages.push("en-XA");
  assert.ok(languages.length >= 6, `languages offered: ${languages}`);
  for (const width of [1100, 360]) {
    for (const code of languages) {
      const at = `${code} at ${width} px`;
      const page = await open(`?lang=${code}`, width);
      await press(page, "abc", false);
      assert.notEqual(await errorShown(page), null, at);
      const facts = await boxFacts(page);
      assert.equal(facts.parent, "MAIN", `${at}: the box is nested in ${facts.parent}`);
      assert.ok(facts.captionText.length > 0, at);
      assert.ok(facts.inside, `${at}: the caption "${facts.captionText}" runs out of its title bar`);
      assert.equal(facts.clipped, false, `${at}: the caption is cut`);
      assert.deepEqual(facts.captionFont, facts.titleFont, at);
      // Narrow, the window's buttons grow into targets; wide, OK is one of them.
      if (width > 800) assert.deepEqual(facts.ok, facts.windowButton, at);
      await page.close();
    }
  }
});
