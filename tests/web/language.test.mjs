// The page in the class's language: chosen by the browser's languages, by
// ?lang= and by the chooser, which switches at once and keeps the session;
// the error box translated; and in the pseudo-language en-XA no caption of
// the window running past its room or into its neighbour.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { pathToFileURL } from "node:url";
import { launch, pagePath, press, resultTexts, diagramState, errorShown, pagePower } from "./harness.mjs";

/** Opens the page with `query` ("?lang=de") and records console errors. */
async function openAt(browser, query = "") {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  page.on("pageerror", (error) => problems.push(error.message));
  await page.setViewport({ width: 1100, height: 900, deviceScaleFactor: 1 });
  await page.goto(pathToFileURL(pagePath).href + query);
  await page.waitForSelector("body[data-ready]", { timeout: 10000 });
  return { page, problems };
}

/**
 * Every caption and accessible name of both windows as the page shows it,
 * with any size or tooltip a fitting left.
 */
function windowTexts(page) {
  return page.evaluate(() => {
    const shown = { title: document.title, form2: document.getElementById("Form2_Caption").textContent };
    for (const element of document.querySelectorAll("#stage [id], #stage label, #stage legend")) {
      if (/^(g\d|r\d|Shape)/.test(element.id) || ["RF", "rsq"].includes(element.id)) continue;
      // What is said of the individuals and of a press follows the presses.
      if (element.closest("#pedigree .individual") || ["pedigreeSummary", "announcement"].includes(element.id)) continue;
      const key = element.id || `${element.tagName} ${element.htmlFor ?? ""} ${element.parentElement.id}`;
      shown[key] = [element.childElementCount === 0 ? element.textContent : "", element.getAttribute("aria-label"),
                    element.getAttribute("title"), element.style.fontSize];
    }
    shown.memo = document.getElementById("Form2_Memo1").value;
    return shown;
  });
}

/** The classroom section's fixed texts: what presses write (status lines, tables' rows) left out. */
function classroomTexts(page) {
  return page.evaluate(() => {
    const section = document.getElementById("classroom").cloneNode(true);
    // What the presses write (status lines, results, the LOD curve's
    // summary) is data, not the page's own text.
    for (const element of section.querySelectorAll('[role="status"], #lodSummary, output, tbody, tfoot')) element.remove();
    return section.textContent.replace(/\s+/g, " ");
  });
}

/** The window's captions and the page's language, as a reader meets them. */
function shownTexts(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    title: document.title,
    simulate: document.getElementById("Button1").textContent,
    clear: document.querySelector('label[for="clval"]').textContent,
    linkage: document.querySelector("#linkagebox > legend").textContent,
    history: document.getElementById("history_heading").textContent,
    memo: document.getElementById("Form2_Memo1").value.split("\n")[0],
    cell: document.getElementById("DaMab").getAttribute("aria-label"),
    chooser: document.getElementById("language").value,
  }));
}

const kLanguages = [
  { accept: "de-DE,de", lang: "de", simulate: "Simulieren", clear: "Werte löschen", linkage: "Kopplung",
    history: "Kumulierter Verlauf", memo: "Demonstration zu Kopplung und Kopplungsungleichgewicht", theta: "0,2" },
  { accept: "fr-FR", lang: "fr", simulate: "Simuler", clear: "Remise à zéro", linkage: "Liaison",
    history: "Historique cumulé", memo: "Démonstration de liaison et de déséquilibre de liaison", theta: "0,2" },
  { accept: "es-ES", lang: "es", simulate: "Simular", clear: "Borrar valores", linkage: "Ligamiento",
    history: "Historial acumulado", memo: "Demostración de ligamiento y desequilibrio de ligamiento", theta: "0,2" },
  { accept: "pt-BR", lang: "pt-BR", simulate: "Simular", clear: "Limpar valores", linkage: "Ligação",
    history: "Histórico acumulado", memo: "Demonstração de ligação e desequilíbrio de ligação", theta: "0,2" },
  { accept: "zh-CN", lang: "zh-CN", simulate: "模拟", clear: "清除数值", linkage: "连锁",
    history: "累积历史", memo: "连锁与连锁不平衡演示", theta: "0.2" },
];

for (const expected of kLanguages) {
  test(`a browser asking for ${expected.accept} shows the page in it, numbers in its own way`, async () => {
    const browser = await launch([`--accept-lang=${expected.accept}`, `--lang=${expected.accept.split(",")[0]}`]);
    try {
      const { page, problems } = await openAt(browser);
      const shown = await shownTexts(page);
      for (const key of ["lang", "simulate", "clear", "linkage", "history", "memo"]) {
        assert.equal(shown[key], expected[key], key);
      }
      assert.equal(await page.$eval("#thetabox", (box) => box.value), expected.theta);
      assert.notEqual(shown.cell, "Count of haplotype D M");
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });
}

let browser;
before(async () => { browser = await launch(["--accept-lang=en-US", "--lang=en-US"]); });
after(async () => { await browser.close(); });

// The texts a page opens with are those the chooser brings back: in English
// they come from the page's description, written when the page was built,
// and the chooser asks the module.
// A tag longer than any real one (100 characters) is nobody's language: the
// page opens in English, and a crafted 60 KB one opens as quickly as any.
test("?lang= chooses over the browser's languages, and an unknown one leaves English", async () => {
  const cases = [["?lang=fr", "Simuler", "fr"], ["?lang=zh_CN", "模拟", "zh-CN"], ["?lang=xx", "Simulate", "en"], ["", "Simulate", "en"],
                 [`?lang=de-${"x".repeat(97)}`, "Simulieren", "de"], [`?lang=de-${"x".repeat(98)}`, "Simulate", "en"],
                 [`?lang=zh${"-a".repeat(30000)}`, "Simulate", "en"]];
  for (const [query, simulate, lang] of cases) {
    const { page } = await openAt(browser, query);
    const shown = await shownTexts(page);
    assert.equal(shown.simulate, simulate, query.slice(0, 40));
    assert.equal(shown.lang, lang, query.slice(0, 40));
    const opened = await page.evaluate(() => window.LinkageLanguageTexts);
    await page.select("#language", "de");
    await page.select("#language", shown.chooser);
    assert.deepEqual(await page.evaluate(() => window.LinkageLanguageTexts), opened, query.slice(0, 40));
    await page.close();
  }
});

test("the chooser switches at once and the session goes on where it was", async () => {
  // A session that never switches, for the fourth press to be compared with.
  const { page: reference } = await openAt(browser);
  for (const tick of [false, false, true, false]) await press(reference, "0.2", tick);
  const fourth = { results: await resultTexts(reference), diagram: await diagramState(reference) };
  await reference.close();

  const { page, problems } = await openAt(browser);
  const englishWindow = await windowTexts(page);
  const englishClassroom = await classroomTexts(page);
  for (const tick of [false, false, true]) await press(page, "0.2", tick);
  const results = await resultTexts(page);
  const diagram = await diagramState(page);
  await page.click("#Button2");  // cover shown

  await page.select("#language", "de");
  const german = await shownTexts(page);
  assert.equal(german.simulate, "Simulieren");
  assert.equal(german.lang, "de");
  assert.deepEqual(await resultTexts(page), results);
  assert.deepEqual(await diagramState(page), diagram);
  assert.equal(await page.$eval("#Button2", (b) => b.textContent), "Vorfahren einblenden");
  assert.equal(await page.$eval("#clval", (box) => box.checked), true);

  // The fourth press is the fourth of the session, as in a session that
  // never switched.
  await press(page, "0.2", false);
  assert.deepEqual(await resultTexts(page), fourth.results);
  assert.deepEqual(await diagramState(page), fourth.diagram);

  // Back to English: every text of the window and the classroom as built.
  await page.click("#Button2");
  await page.select("#language", "en");
  const restored = await windowTexts(page);
  for (const id of ["rbox", "nrbox", "DaMab", "DaMbb", "DbMab", "DbMbb", "thetabox"]) delete restored[id], delete englishWindow[id];
  assert.deepEqual(restored, englishWindow);
  assert.equal(await classroomTexts(page), englishClassroom);
  assert.deepEqual(problems, []);
});

/**
 * The classroom charts' titles, axes and series as drawn, their data, the
 * power run's status line, and the presentations' texts: the contrast
 * switch, the tables' disclosures, the open history table's caption and
 * column heads, the diagram box's name.
 */
function chartsShown(page) {
  return page.evaluate(() => {
    const shown = (chart) => ({
      title: chart.root.querySelector(".u-title").textContent,
      axes: chart.axes.map((axis) => axis.label),
      series: chart.series.map((series) => series.label),
      data: chart.data.map((values) => Array.from(values)),
    });
    const { rfChart, chiChart } = window.LinkageCharts.history();
    const history = document.querySelector(".chart-table");
    return { rf: shown(rfChart), chi: shown(chiChart), lod: shown(window.LinkageCharts.lod().chart),
             power: shown(window.LinkagePower.chart()), status: document.getElementById("powerStatus").textContent,
             presentation: [document.querySelector('label[for="highContrast"]').textContent,
                            [...document.querySelectorAll(".chart-table > summary")].map((s) => s.textContent),
                            history.querySelector("caption").textContent,
                            [...history.querySelectorAll("thead th")].map((th) => th.textContent),
                            document.getElementById("diagramBox").getAttribute("aria-label")] };
  });
}

const kChartLabels = {
  en: {
    rf: ["Pooled RF", ["press", "RF"], ["press", "RF", "95% low", "95% high", "theta"]],
    chi: ["Pooled chi-square", ["press", "chi-square"], ["press", "chi-square", "5% (3.841)"]],
    lod: ["Pooled LOD score", ["theta", "LOD"], ["theta", "LOD", "LOD 3", "1-LOD support interval", "maximum"]],
    power: ["Power after N pooled pedigrees", ["pedigrees", "share of classes"],
            ["pedigrees", "LD detected (chi-square > 3.841)", "linkage detected (LOD > 3)"]],
    status: "Done: 4 classes of up to 3 pedigrees.",
    presentation: ["High contrast", ["Show the numbers as a table", "Show the numbers as a table"],
                   "Pooled history, latest press first", ["press", "RF", "theta", "95% low", "95% high", "chi-square"],
                   "Pedigree diagram, scrolls sideways"],
  },
  de: {
    rf: ["Kumulierte RF", ["Klick", "RF"], ["Klick", "RF", "95-%-Untergrenze", "95-%-Obergrenze", "Theta"]],
    chi: ["Kumuliertes Chi-Quadrat", ["Klick", "Chi-Quadrat"], ["Klick", "Chi-Quadrat", "5 % (3.841)"]],
    lod: ["Kumulierter LOD-Wert", ["Theta", "LOD"], ["Theta", "LOD", "LOD 3", "1-LOD-Support-Intervall", "Maximum"]],
    power: ["Teststärke nach N kumulierten Stammbäumen", ["Stammbäume", "Anteil der Klassen"],
            ["Stammbäume", "LD erkannt (Chi-Quadrat > 3.841)", "Kopplung erkannt (LOD > 3)"]],
    status: "Fertig: 4 Klassen mit bis zu 3 Stammbäumen.",
    presentation: ["Hoher Kontrast", ["Zahlen als Tabelle anzeigen", "Zahlen als Tabelle anzeigen"],
                   "Kumulierter Verlauf, neuester Klick zuerst",
                   ["Klick", "RF", "Theta", "95-%-Untergrenze", "95-%-Obergrenze", "Chi-Quadrat"],
                   "Stammbaumdiagramm, seitlich scrollbar"],
  },
};

test("the charts, the power run's status, the tables and the session messages follow the chooser, their data kept", async () => {
  const { page, problems } = await openAt(browser);
  for (const tick of [false, false]) await press(page, "0.2", tick);
  await pagePower(page, "0.1", 3, 4);
  await page.$eval(".chart-table", (details) => { details.open = true; });
  await page.waitForSelector(".chart-table caption");
  const english = await chartsShown(page);
  const data = Object.fromEntries(["rf", "chi", "lod", "power"].map((chart) => [chart, english[chart].data]));
  assert.ok(data.rf[0].length === 2 && data.power[0].length === 3, "the charts hold the presses and the run");
  const check = async (code) => {
    const expected = kChartLabels[code];
    const shown = await chartsShown(page);
    for (const chart of ["rf", "chi", "lod", "power"]) {
      const [title, axes, series] = expected[chart];
      assert.deepEqual([shown[chart].title, shown[chart].axes, shown[chart].series], [title, axes, series], `${code} ${chart}`);
      assert.deepEqual(shown[chart].data, data[chart], `${code} ${chart} data`);
    }
    assert.equal(shown.status, expected.status, code);
    assert.deepEqual(shown.presentation, expected.presentation, code);
  };
  // English as the page has always labelled them, German through the
  // chooser, and English again after it.
  await check("en");
  await page.select("#language", "de");
  await check("de");
  await page.select("#language", "en");
  await check("en");
  // What Copy link says comes in the language chosen last.
  await page.select("#language", "de");
  await page.evaluate(() => Object.defineProperty(navigator, "clipboard", { value: { writeText: async () => {} } }));
  await page.click("#copyLink");
  assert.equal(await page.$eval("#sessionMessage", (e) => e.textContent), "Link in die Zwischenablage kopiert.");
  assert.deepEqual(problems, []);
});

test("what the power form refuses is said in the page's language, and again after a change", async () => {
  const { page, problems } = await openAt(browser, "?lang=de");
  await page.$eval("#powerTheta", (input) => { input.value = "x"; });
  await page.click("#powerRun");
  const cases = [["de", "'x' ist kein gültiger Gleitkommawert."], ["en", "'x' is not a valid floating point value."],
                 ["fr", "« x » n'est pas une valeur à virgule flottante valide."]];
  for (const [code, message] of cases) {
    if (code !== "de") await page.select("#language", code);
    assert.equal(await page.$eval("#powerStatus", (s) => s.textContent), message, code);
  }
  await page.$eval("#powerTheta", (input) => { input.value = "0.2"; });
  await page.$eval("#powerN", (input) => { input.value = "20000"; });
  await page.$eval("#powerR", (input) => { input.value = "1000"; });
  await page.select("#language", "zh_CN");
  await page.click("#powerRun");
  assert.equal(await page.$eval("#powerStatus", (s) => s.textContent), "N 20000 × R 1000 过多（总计最多 10000000 个系谱）。");
  assert.deepEqual(problems, []);
});

test("the error box speaks German, its placeholder filled with the text as typed", async () => {
  const { page } = await openAt(browser, "?lang=de");
  const cases = [["abc", "'abc' ist kein gültiger Gleitkommawert."], ["1e39", "Gleitkommaüberlauf."], ["%1", "'%1' ist kein gültiger Gleitkommawert."]];
  for (const [theta, message] of cases) {
    await press(page, theta, false);
    assert.equal(await errorShown(page), message, theta);
    assert.equal(await page.$eval("#ErrorOK", (b) => b.textContent), "OK");
    await page.click("#ErrorOK");
  }
});

test("on a phone's width every caption wraps whole, at 12 px or more, in every language and en-XA", async () => {
  for (const code of ["de", "fr", "es", "pt_BR", "zh_CN", "en-XA"]) {
    const { page, problems } = await openAt(browser, `?lang=${code}`);
    await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 1 });
    await page.waitForFunction(() => document.documentElement.classList.contains("narrow"));
    for (const coverClicks of [0, 1]) {
      if (coverClicks) await page.click("#Button2");
      const report = await page.evaluate(() => {
        const faults = [];
        const texts = window.LinkageLanguageTexts;
        let walked = 0;
        for (const control of texts.controls) {
          if (control.room === undefined) continue;
          const owner = document.getElementById(control.id);
          const element = control.kind === "checkBox" ? document.querySelector(`label[for="${control.id}"]`)
            : control.kind === "groupBox" ? owner.querySelector(":scope > legend") : owner;
          if (!element || element.getClientRects().length === 0) continue;
          ++walked;
          const size = parseFloat(getComputedStyle(element).fontSize);
          if (size < 12) faults.push(`${control.id}: ${size} px`);
          if (element.textContent.includes("\u2026") || element.dataset.fitted) faults.push(`${control.id}: shortened`);
          if (element.scrollWidth > element.clientWidth + 1) faults.push(`${control.id}: overflows its box`);
        }
        // Nothing of the window runs off the phone's screen.
        if (document.documentElement.scrollWidth > window.innerWidth + 1) faults.push("the page scrolls sideways");
        return { faults, walked };
      });
      assert.deepEqual(report.faults, [], `${code}, cover clicked ${coverClicks} times`);
      assert.ok(report.walked >= 8, `${code}: only ${report.walked} captions walked`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("in en-XA no caption of the window is clipped or runs into a neighbour", async () => {
  const { page, problems } = await openAt(browser, "?lang=en-XA");
  for (const coverClicks of [0, 1]) {
    if (coverClicks) await page.click("#Button2");
    const report = await page.evaluate(() => {
      const faults = [];
      let fitted = 0;
      const texts = window.LinkageLanguageTexts;
      for (const control of texts.controls) {
        if (control.room === undefined) continue;
        const owner = document.getElementById(control.id);
        const element = control.kind === "checkBox" ? document.querySelector(`label[for="${control.id}"]`)
          : control.kind === "groupBox" ? owner.querySelector(":scope > legend") : owner;
        const range = document.createRange();
        range.selectNodeContents(element);
        const text = range.getBoundingClientRect();
        if (text.width > control.room + 0.5) faults.push(`${control.id}: ${text.width} px in ${control.room}`);
        if (parseFloat(getComputedStyle(element).fontSize) < control.floor) faults.push(`${control.id}: below the floor`);
        if (element.scrollWidth > element.clientWidth + 1 && control.kind === "pushButton") faults.push(`${control.id}: overflows`);
        // The text stays inside its control's box ...
        const box = (control.kind === "label" ? element.parentElement : owner.closest(".check") ?? owner).getBoundingClientRect();
        if (text.left < box.left - 0.5 || text.right > box.right + 0.5) faults.push(`${control.id}: outside its box`);
        // ... and out of every other control of its container.
        const container = (owner.closest(".check") ?? owner).parentElement;
        // A group's title straddles its frame's top edge, which meets the
        // panel above by design; the check against its own frame above is
        // what keeps it from the neighbouring group.
        for (const other of control.kind === "groupBox" ? [] : container.children) {
          if (other === owner || other.contains(owner) || other.contains(element) || other.tagName === "svg" || other.tagName === "LEGEND") continue;
          const r = other.getBoundingClientRect();
          if (r.width === 0 || r.height === 0) continue;
          const overlaps = text.left < r.right && r.left < text.right && text.top < r.bottom && r.top < text.bottom;
          if (overlaps) faults.push(`${control.id} overlaps ${other.id || other.tagName}`);
        }
        if (element.dataset.fitted || element.style.fontSize) ++fitted;
        if (element.dataset.fitted && element.getAttribute("aria-label") !== element.title) faults.push(`${control.id}: name`);
      }
      return { faults, fitted, checked: texts.controls.filter((c) => c.room !== undefined).length };
    });
    assert.deepEqual(report.faults, []);
    assert.ok(report.checked >= 8, `only ${report.checked} captions walked`);
    assert.ok(report.fitted > 0, "no caption needed fitting: the walk proved nothing");
  }
  assert.deepEqual(problems, []);
});
