// The page as assistive technology reads it: headless Chromium's
// accessibility tree through the DevTools protocol after presses, with and
// without the cover, and a walk through the diagram with the keyboard alone.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openPage, press, resultTexts, diagramState } from "./harness.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const kDiagramName = "Pedigree of five generations of daughter pairs";
const kIndividual = new RegExp(
  "^(The founder\\.|Generation ([1-5]), number (\\d+), daughter [12] of (the founder|generation [0-4] number \\d+)\\.) " +
  "Maternal chromosome ([Dd]) ([Mm])(, recombinant;|,) paternal chromosome ([Dd]) ([Mm])\\.$");

/** The page's accessibility tree as Chromium gives it to a screen reader: nodes not ignored. */
async function axTree(page) {
  const client = await page.target().createCDPSession();
  await client.send("Accessibility.enable");
  const { nodes } = await client.send("Accessibility.getFullAXTree");
  await client.detach();
  const shown = nodes.filter((node) => !node.ignored);
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value;
  return {
    nodes: shown,
    byRole: (role) => shown.filter((node) => node.role?.value === role),
    property,
    byBackendId: (id) => nodes.find((node) => node.backendDOMNodeId === id),
  };
}

/** Heap index k of (g, i), and the glyph and ring ids the diagram draws her with. */
const heapIndex = (g, i) => 2 ** g - 2 + i;
const blockName = (g, i) => (g === 0 ? "g0" : `g${g}_${i}`);

/**
 * Checks each individual's sentence against what the diagram draws for her:
 * red glyphs for upper-case alleles, and "recombinant" exactly where her
 * ring shows. Returns how many read as recombinant.
 */
function checkAgainstDiagram(names, state) {
  let recombinant = 0;
  for (const name of names) {
    const match = kIndividual.exec(name);
    assert.ok(match, `unexpected individual text: ${name}`);
    const g = match[2] ? Number(match[2]) : 0;
    const i = match[3] ? Number(match[3]) : 1;
    const block = blockName(g, i);
    const red = (glyph) => state[`${block}_${glyph}`] === "#ff0000";
    assert.deepEqual([match[5] === "D", match[6] === "M", match[8] === "D", match[9] === "M"],
                     [red("d1"), red("m1"), red("d2"), red("m2")], `alleles of ${name}`);
    const ringed = g > 0 && state[`r${g}_${i}`] === "visible";
    assert.equal(match[7] === ", recombinant;", ringed, `ring of ${name}`);
    if (ringed) ++recombinant;
  }
  return recombinant;
}

test("after presses, with and without the cover, the tree reads every individual the diagram shows, the summary and one announcement", async () => {
  const { page, problems } = await openPage(browser);
  const before = await axTree(page);
  const [tree] = before.byRole("tree");
  assert.equal(tree.name.value, kDiagramName);
  assert.equal(tree.description?.value, "No pedigree simulated yet");
  assert.equal(before.byRole("treeitem").length, 63);

  // A press renames at most the individual the keyboard reached at once,
  // so the screen reader's flood guard keeps the announcement; the others
  // follow once the page is quiet.
  await page.evaluate(() => {
    window.labelsRenamed = 0;
    new MutationObserver((records) => { window.labelsRenamed += records.length; })
      .observe(document.getElementById("pedigree"), { subtree: true, attributeFilter: ["aria-label"] });
  });
  // The first press pools nothing yet, so the rings are rbox's recombinants.
  await press(page, "0.2", false);
  assert.ok(await page.evaluate(() => window.labelsRenamed) <= 1, "a press renamed more than one individual at once");
  await page.waitForFunction(() => window.labelsRenamed > 1);
  let ax = await axTree(page);
  let names = ax.byRole("treeitem").map((node) => node.name.value);
  assert.equal(names.length, 63);
  assert.equal(names[0], "The founder. Maternal chromosome D M, paternal chromosome d m.");
  const texts = await resultTexts(page);
  const ringed = checkAgainstDiagram(names, await diagramState(page));
  assert.equal(String(ringed), texts[0]);
  assert.equal(ax.byRole("tree")[0].description.value, `${ringed} of 62 transmissions recombinant`);

  // One polite live region reads the press in full, each number as its box shows it.
  const number = (text) => text.slice(text.lastIndexOf(" ") + 1);
  const expected = `${texts[0]} recombinants, ${texts[1]} nonrecombinants, RF = ${number(texts[2])}; ` +
    `haplotypes D M ${texts[3]}, D m ${texts[4]}, d M ${texts[5]}, d m ${texts[6]}; chi-square = ${number(texts[7])}, ` +
    (Number(number(texts[7])) > 3.841 ? "above the 5% line 3.84: association detected"
                                      : "below the 5% line 3.84: not detected");
  // The power run's status line is the page's other polite region.
  const live = ax.nodes.filter((node) => ax.property(node, "live")?.value === "polite" && node.role?.value !== "status");
  assert.equal(live.length, 1, "one polite live region besides the power run's status");
  assert.equal(await page.$eval("#announcement", (p) => p.textContent), expected);
  // Each press speaks from a paragraph of its own, so a screen reader never
  // takes a quick press for a stale copy of the one before; only the latest
  // holds text.
  const paragraphs = async () => page.$$eval("#announcement p", (all) => all.map((p) => p.textContent));
  const first = await paragraphs();
  await page.click("#Button1");
  const second = await paragraphs();
  assert.equal(first.filter((text) => text !== "").length, 1);
  assert.equal(second.filter((text) => text !== "").length, 1);
  assert.notEqual(first.findIndex((text) => text !== ""), second.findIndex((text) => text !== ""));
  assert.deepEqual(await page.$$eval("#Form1 [aria-live], #stage [aria-live]", (all) => all.map((e) => e.id)), []);
  const liveText = ax.nodes.filter((node) => node.role?.value === "StaticText" && node.name?.value === expected);
  assert.equal(liveText.length, 1, "the announcement is in the tree once");

  // Under the cover only generation 5 is there, and a press keeps it so.
  await page.click("#Button2");
  const renamedBefore = await page.evaluate(() => window.labelsRenamed);
  await press(page, "0.2", true);
  assert.ok(await page.evaluate(() => window.labelsRenamed) - renamedBefore <= 1);
  // All the others at once, in one task.
  await page.waitForFunction((n) => window.labelsRenamed > n + 1, {}, renamedBefore);
  ax = await axTree(page);
  names = ax.byRole("treeitem").map((node) => node.name.value);
  assert.equal(names.length, 32);
  assert.ok(names.every((name) => name.startsWith("Generation 5, ")), names[0]);
  const lastRinged = checkAgainstDiagram(names, await diagramState(page));
  assert.equal(ax.byRole("tree")[0].description.value, `${lastRinged} of 32 transmissions recombinant`);
  await page.click("#Button2");
  ax = await axTree(page);
  assert.equal(ax.byRole("treeitem").length, 63);
  assert.deepEqual(problems, []);
  await page.close();
});

test("keyboard alone: one Tab stop into the diagram between the command row and the results, arrows and Home walk it", async () => {
  const { page, problems } = await openPage(browser);
  await press(page, "0.2", false);
  const spoken = async () => {
    const ax = await axTree(page);
    const [tree] = ax.byRole("tree");
    const active = ax.property(tree, "activedescendant");
    assert.ok(tree.focused ?? ax.property(tree, "focused"), "the diagram has the focus");
    return ax.byBackendId(active.relatedNodes[0].backendDOMNodeId).name.value;
  };
  await page.focus("#Button3");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "pedigree");
  assert.match(await spoken(), /^The founder\. /);

  const walk = [
    ["ArrowDown", /^Generation 1, number 1, daughter 1 of the founder\. /],
    ["ArrowDown", /^Generation 2, number 1, daughter 1 of generation 1 number 1\. /],
    ["ArrowRight", /^Generation 2, number 2, daughter 2 of generation 1 number 1\. /],
    ["ArrowRight", /^Generation 2, number 3, daughter 1 of generation 1 number 2\. /],
    ["ArrowLeft", /^Generation 2, number 2, /],
    ["ArrowUp", /^Generation 1, number 1, /],
    ["Home", /^The founder\. /],
    ["ArrowUp", /^The founder\. /],  // nothing above her
    ["ArrowLeft", /^The founder\. /],
  ];
  for (const [key, reads] of walk) {
    await page.keyboard.press(key);
    assert.match(await spoken(), reads, `after ${key}`);
  }
  for (let n = 0; n < 5; ++n) await page.keyboard.press("ArrowDown");
  assert.match(await spoken(), /^Generation 5, number 1, /);
  await page.keyboard.press("ArrowDown");  // the last generation has no daughters
  assert.match(await spoken(), /^Generation 5, number 1, /);

  // The mark shows on the individual the keyboard reached, and only then.
  const mark = () => page.$eval("#pedigree .active", (item) => getComputedStyle(item).outlineStyle);
  assert.equal(await mark(), "solid");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "rbox");
  assert.equal(await mark(), "none");
  await page.click("#Button1");
  await page.click("#diagram", { offset: { x: 400, y: 150 } });
  assert.equal(await mark(), "none");

  // Under the cover Home goes to the first individual left in view.
  await page.click("#Button2");
  await page.focus("#Button3");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Home");
  assert.match(await spoken(), /^Generation 5, number 1, /);
  await page.keyboard.press("ArrowUp");
  assert.match(await spoken(), /^Generation 5, number 1, /);
  await page.keyboard.press("ArrowRight");
  assert.match(await spoken(), /^Generation 5, number 2, /);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the error dialog is named by its caption and read in full where the box shows a long message cut short", async () => {
  const { page, problems } = await openPage(browser);
  const theta = "0.2".padEnd(400, "x");
  await press(page, theta, false);
  const message = `'${theta}' is not a valid floating point value.`;
  assert.match(await page.$eval("#ErrorText", (p) => p.textContent), /\.\.\./, "the box elides the middle");
  const ax = await axTree(page);
  const dialogs = ax.byRole("dialog");
  assert.equal(dialogs.length, 1, "only the error dialog is open");
  const [dialog] = dialogs;
  // Heard as its caption, not as a bare "dialog".
  assert.equal(dialog.name?.value, await page.$eval("#ErrorCaption", (h) => h.textContent));
  assert.equal(dialog.name.value, "linkage-demo");
  assert.equal(dialog.description?.value, message);
  assert.equal(await page.evaluate(() => document.activeElement.id), "ErrorOK");
  assert.deepEqual(problems, []);
  await page.close();
});
