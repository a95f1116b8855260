// The page's script: it draws what the C++ program replies and forwards the
// user's input to it. No result is computed here, and nothing the program
// knows is repeated: the ids to draw into, the colours, the captions, the
// 5% line and the decimal separator all come from the module.
import { createCharts, drawPower } from "charts";
import { createLodView } from "lod";
import { pedigreePng, pedigreeSvg } from "pedigree-picture";
import { attachLanguage, fillElementTexts } from "language";
import { attachPower, powerState } from "power";
import { attachSession } from "session";
import { takeJson, takeText, withText } from "wasm-text";
import { chartTable, connectContrast, fitLayout, keepFocusInView, nameContrastSwitch, nameDiagramBox } from "presentation";

const $ = (id) => document.getElementById(id);

/**
 * The browser's language list as it gives it. The list comes first:
 * headless and some embedded browsers leave Intl's default locale at en-US
 * whatever the user chose.
 */
function browserLanguages() {
  return (navigator.languages && navigator.languages.length ? [...navigator.languages] : [navigator.language])
    .filter((tag) => typeof tag === "string");
}

/**
 * The page's decimal separator for `languages`: the program's own table's
 * for the first of them where it knows that tag as written; else the
 * locale's decimal point as Intl writes it for the tags Intl accepts (WebKit
 * under LANG=C reports "C", which Intl refuses), "." for none. The table
 * spares the page Intl at start-up: its first call, a number format or
 * even a tag's canonical form, loads the browser's locale data on the
 * page's thread, 25 to 100 ms before Simulate could be pressed.
 */
function decimalSeparator(module, languages) {
  if (languages.length > 0) {
    const known = withText(module, languages[0], (tag, bytes) => module._page_language_separator(tag, bytes));
    if (known !== 0) return String.fromCharCode(known);
  }
  const usable = languages.filter((tag) => {
    try {
      return Intl.getCanonicalLocales(tag).length > 0;
    } catch (error) {
      return false;
    }
  });
  let point = ".";
  if (usable.length > 0) {
    const part = new Intl.NumberFormat(usable).formatToParts(0.5).find((p) => p.type === "decimal");
    point = part ? part.value : "";
  }
  return String.fromCharCode(withText(module, point, (text, bytes) => module._page_decimal_separator(text, bytes)));
}

// The stage keeps one CSS pixel per design pixel whenever the window fits
// and is no more than twice as wide; wider ones (a projector) take whole
// multiples, which stay crisp, and narrower ones get a layout that reflows
// (presentation.js).
function fitStage() {
  // Captions are fitted to the exact layout's rooms and wrap whole in the
  // reflowing one.
  fitLayout(() => window.LinkageLanguage?.refit());
}

/**
 * `text` as it is when it takes at most `width` pixels by `measure`;
 * otherwise its start and its end, each half as wide, with "..." between
 * them in place of the middle. Measures only texts short enough to be
 * shown, so a megabyte costs no more than a line. Never splits a surrogate
 * pair.
 */
function elideMiddle(text, measure, width) {
  const kElision = "...";
  // Four times as many characters as average ones fill the width: no text
  // that fits is ever cut.
  const sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const most = Math.max(1, Math.floor(width / Math.max(1, measure(sample) / sample.length))) * 4;
  if (text.length <= most && measure(text) <= width) return text;
  const end = (length, fromStart) => {
    if (fromStart) {
      if (length > 0 && length < text.length && /[\uD800-\uDBFF]/.test(text[length - 1])) --length;
      return text.slice(0, length);
    }
    if (length > 0 && length < text.length && /[\uDC00-\uDFFF]/.test(text[text.length - length])) --length;
    return length === 0 ? "" : text.slice(text.length - length);
  };
  const fitting = (half, fromStart) => {
    let low = 0;
    let high = Math.min(text.length, most);  // the longest that fits lies in [low, high]
    while (low < high) {
      const length = Math.floor((low + high + 1) / 2);
      if (measure(end(length, fromStart)) <= half) low = length;
      else high = length - 1;
    }
    return end(low, fromStart);
  };
  const half = (width - measure(kElision)) / 2;
  return fitting(half, true) + kElision + fitting(half, false);
}

let measuringContext = null;

// Like the desktop's message box, the dialog keeps a long text to at most a
// second line of its widest box: the middle gives way.
function showError(text) {
  const paragraph = $("ErrorText");
  const box = $("ErrorBox");
  const style = getComputedStyle(paragraph);
  measuringContext ??= document.createElement("canvas").getContext("2d");
  measuringContext.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const lineWidth = parseFloat(getComputedStyle(box).maxWidth) - 80;  // less the icon, the gap and the margins
  paragraph.textContent = elideMiddle(text, (t) => measuringContext.measureText(t).width, 2 * lineWidth - 16);
  // What the box cuts short, a screen reader reads whole.
  $("ErrorFull").textContent = text;
  if (!box.open) box.showModal();
  $("ErrorOK").focus();
}

/** The error dialog closes like a message box. */
function connectErrorBox() {
  const box = $("ErrorBox");
  $("ErrorOK").addEventListener("click", () => box.close());
  // A click on the window behind the dialog leaves the focus on its button.
  box.addEventListener("mousedown", (event) => {
    if (event.target === box) event.preventDefault();
  });
  // Like a message box's default button, Enter closes it wherever the focus
  // went (Escape already does).
  box.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      box.close();
    }
  });
}

/**
 * What a press puts on the window: glyph fills, ring visibility and the
 * result texts, as the reply gives them.
 */
function diagramView(description) {
  const glyphs = description.glyphs.map((id) => $(id));
  const rings = description.rings.map((id) => $(id));
  const { upper, lower } = description.alleleColour;
  // A text is written only when it changed: every write dirties the
  // element's style, which the charts' drawing then makes the browser
  // recompute within the press.
  const results = description.results.map((id) => {
    const element = $(id);
    return element.tagName === "INPUT" ? (text) => { if (element.value !== text) element.value = text; }
                                       : (text) => { if (element.textContent !== text) element.textContent = text; };
  });

  // What the diagram shows: one character per glyph ("1" upper-case) and per
  // ring ("1" shown), as the replies give them; unknown before the first press.
  let shownAlleles = "";
  let shownRings = "";

  return function show(reply) {
    if (reply.alleles) {
      // Only what changed: each attribute set makes the browser restyle
      // that glyph, the largest part of a press's time.
      for (let n = 0; n < glyphs.length; ++n) {
        if (reply.alleles[n] !== shownAlleles[n]) glyphs[n].setAttribute("fill", reply.alleles[n] === "1" ? upper : lower);
      }
      for (let n = 0; n < rings.length; ++n) {
        if (reply.rings[n] !== shownRings[n]) rings[n].setAttribute("visibility", reply.rings[n] === "1" ? "visible" : "hidden");
      }
      shownAlleles = reply.alleles;
      shownRings = reply.rings;
    }
    reply.texts.forEach((text, n) => results[n](text));
  };
}

/** How long after the last press the individuals not reached are renamed, in ms. */
const kRenameDelay = 2000;

/**
 * The diagram for assistive technology: an element per individual over her
 * glyph block, named by the program's sentence for her, in the one Tab stop
 * of the diagram (#pedigree). The arrows move between generations (up to
 * the mother, down to the first daughter) and along a generation, Home to
 * the founder; the individual reached is the tree's active descendant, so
 * a screen reader reads her as she is reached. Only those the cover leaves
 * in view are there. Returns what a press hands over: its reply, whose
 * announcement goes to the page's live region.
 */
function accessibleDiagram(module, page, description) {
  const tree = $("pedigree");
  const size = `${description.blockSize}px`;
  const items = description.individuals.map(({ g, i, left, top }, k) => {
    const item = document.createElement("div");
    item.id = `individual${k}`;
    item.className = "individual";
    item.setAttribute("role", "treeitem");
    item.setAttribute("aria-level", String(g + 1));
    // Sisters are a set of two; the founder stands alone.
    item.setAttribute("aria-setsize", g === 0 ? "1" : "2");
    item.setAttribute("aria-posinset", g === 0 ? "1" : String(2 - (i % 2)));
    Object.assign(item.style, { left: `${left}px`, top: `${top}px`, width: size, height: size });
    tree.append(item);
    return item;
  });
  const generation = (k) => description.individuals[k].g;
  const summary = $("pedigreeSummary");
  let exposed = "";
  let active = 0;

  // The sentences the individuals are to read. A press changes most of
  // them; renaming all 63 at once raises some 90 accessibility events, and
  // a screen reader's flood guard then drops the live region's news of the
  // press. So a press renames the one the keyboard reached at once and the
  // rest once the page has been quiet a moment, after the announcement.
  let sentences = [];
  let renameLater = 0;
  const rename = (k) => {
    if (items[k].getAttribute("aria-label") !== sentences[k]) items[k].setAttribute("aria-label", sentences[k]);
  };
  const renameAll = () => {
    clearTimeout(renameLater);
    renameLater = 0;
    sentences.forEach((_, k) => rename(k));
  };

  const activate = (k) => {
    items[active].classList.remove("active");
    active = k;
    rename(k);
    items[k].classList.add("active");
    tree.setAttribute("aria-activedescendant", items[k].id);
  };

  const refresh = ({ pressed = false } = {}) => {
    const coverShown = $("hideped").getAttribute("visibility") !== "hidden";
    const text = takeJson(module, module._page_diagram_text(page, coverShown ? 1 : 0));
    sentences = text.individuals;
    // Only what changed, as for the glyphs: each attribute set costs the
    // browser a restyle.
    text.exposed.split("").forEach((shown, k) => {
      if (items[k].hidden !== (shown !== "1")) items[k].hidden = shown !== "1";
    });
    exposed = text.exposed;
    if (summary.textContent !== text.summary) summary.textContent = text.summary;
    if (exposed[active] !== "1") activate(exposed.indexOf("1"));
    if (!pressed) {
      renameAll();
      return;
    }
    rename(active);
    clearTimeout(renameLater);
    renameLater = setTimeout(renameAll, kRenameDelay);
  };

  tree.addEventListener("keydown", (event) => {
    const k = active;
    const target = {
      ArrowUp: k > 0 ? Math.floor((k - 1) / 2) : -1,
      ArrowDown: 2 * k + 1 < items.length ? 2 * k + 1 : -1,
      ArrowLeft: k > 0 && generation(k - 1) === generation(k) ? k - 1 : -1,
      ArrowRight: k + 1 < items.length && generation(k + 1) === generation(k) ? k + 1 : -1,
      Home: exposed.indexOf("1"),
    }[event.key];
    if (target === undefined) return;
    event.preventDefault();
    if (target >= 0 && exposed[target] === "1") activate(target);
  });
  $("Button2").addEventListener("click", () => refresh());
  document.addEventListener("linkage-language", () => refresh());
  refresh();
  activate(exposed.indexOf("1"));

  // Presses take turns among a few paragraphs of the live region: a screen
  // reader that finds newer text put into the same paragraph before it has
  // spoken the older takes the older for stale and drops it, so quick
  // presses went unheard. The one paragraph with text is the latest press.
  const announcement = $("announcement");
  const paragraphs = Array.from({ length: 4 }, () => announcement.appendChild(document.createElement("p")));
  let turn = 0;
  return (reply) => {
    const text = reply.announcement ?? "";
    if (text !== "") turn = (turn + 1) % paragraphs.length;
    paragraphs.forEach((paragraph, n) => {
      const shown = n === turn ? text : "";
      if (paragraph.textContent !== shown) paragraph.textContent = shown;
    });
    if (reply.alleles) refresh({ pressed: true });
  };
}

/**
 * The history's chart series as the program thins them (see charts.js's
 * show), copied out of the module's memory, which the next call reuses.
 */
function chartSeries(module, page) {
  const heap = module.HEAPF64;
  const at = module._page_chart_series(page) / 8;
  const rfPoints = heap[at];
  const chiPoints = heap[at + 1];
  const take = (from, count) => heap.slice(from, from + count);
  // NaN, undefined, is a gap to the chart: null. Most series have none and
  // stay the plain copy, which costs a fraction of an array of numbers.
  const gaps = (values) => {
    if (!values.some(Number.isNaN)) return values;
    const shown = new Array(values.length);
    for (let n = 0; n < values.length; ++n) shown[n] = Number.isNaN(values[n]) ? null : values[n];
    return shown;
  };
  const rf = [0, 1, 2, 3, 4].map((k) => take(at + 2 + k * rfPoints, rfPoints));
  // An exercise keeps its theta off the chart.
  rf[2] = gaps(rf[2]);
  const chiAt = at + 2 + 5 * rfPoints;
  return { rf, chi: [take(chiAt, chiPoints), gaps(take(chiAt + chiPoints, chiPoints))] };
}

/** The LOD curve as the program has it: its texts, and its chart's arrays copied out of the module's memory. */
function lodSource(module, page) {
  return {
    reply: (withTable) => takeJson(module, module._page_lod(page, withTable ? 1 : 0)),
    series() {
      const heap = module.HEAPF64;
      const at = module._page_lod_series(page) / 8;
      const n = heap[at];
      const take = (k, gaps) => Array.from(heap.subarray(at + 1 + k * n, at + 1 + (k + 1) * n),
        (v) => (gaps && Number.isNaN(v) ? null : v));
      return [take(0, false), take(1, true), take(2, true), take(3, true)];
    },
  };
}

/** Simulate: the press goes to the program; its reply to the window, the charts and the error dialog. */
function connectSimulate(module, page, show, charts, lod, pressed) {
  $("Button1").addEventListener("click", () => {
    const reply = takeJson(module, withText(module, $("thetabox").value, (theta, bytes) =>
      module._page_press(page, theta, bytes, $("clval").checked ? 1 : 0)));
    show(reply);
    if (reply.history) {
      charts().show(chartSeries(module, page));
      lod().show();
      $("downloadCsv").disabled = false;
    }
    pressed();
    if (reply.error) showError(reply.error);
  });
}

/** "Hide ancestors": the cover over generations 0 to 4, and the caption that names the next press. */
function connectCover(coverCaption, covered) {
  const cover = $("hideped");
  $("Button2").addEventListener("click", () => {
    const shown = cover.getAttribute("visibility") === "hidden";
    cover.setAttribute("visibility", shown ? "visible" : "hidden");
    $("Button2").textContent = shown ? coverCaption.shown : coverCaption.hidden;
    covered(shown);
  });
}

// The instructions window moves by its title bar, like the desktop's,
// and stays where at least a hand's width of the bar can be grabbed.
function dragByTitleBar(form, bar) {
  const kGrab = 48;
  bar.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || event.target.closest("button")) return;
    event.preventDefault();
    const stage = $("stage");
    const scale = stage.getBoundingClientRect().width / stage.offsetWidth;  // the stage may be scaled
    const from = { x: event.clientX, y: event.clientY, left: form.offsetLeft, top: form.offsetTop };
    const move = (e) => {
      const left = from.left + (e.clientX - from.x) / scale;
      const top = from.top + (e.clientY - from.y) / scale;
      form.style.left = `${Math.round(Math.min(Math.max(left, kGrab - form.offsetWidth), stage.offsetWidth - kGrab))}px`;
      form.style.top = `${Math.round(Math.min(Math.max(top, 0), stage.offsetHeight - bar.offsetHeight))}px`;
    };
    const end = () => {
      bar.removeEventListener("pointermove", move);
      bar.removeEventListener("pointerup", end);
      bar.removeEventListener("pointercancel", end);
    };
    bar.setPointerCapture(event.pointerId);
    bar.addEventListener("pointermove", move);
    bar.addEventListener("pointerup", end);
    bar.addEventListener("pointercancel", end);
  });
}

/** "Instructions" shows the instructions window in front; Close, its close box and Escape hide it. */
function connectInstructions() {
  const form2 = $("Form2");
  const show = () => {
    const first = form2.hidden && !form2.dataset.shown;
    form2.hidden = false;
    form2.dataset.shown = "1";
    if (first) $("Form2_Memo1").scrollTop = 0;
    // The window opens on Close, as designed; a screen reader says the
    // window's description with it, the text's first line as it stands.
    $("Form2_Lead").textContent = $("Form2_Memo1").value.split("\n")[0];
    $("Form2_Button1").focus();
  };
  const hide = () => {
    form2.hidden = true;
    $("Button3").focus();
  };
  $("Button3").addEventListener("click", show);
  $("Form2_Button1").addEventListener("click", hide);
  $("Form2_CloseBox").addEventListener("click", hide);
  dragByTitleBar(form2, form2.querySelector(".titlebar"));
  form2.addEventListener("keydown", (event) => {
    if (event.key === "Escape") hide();
  });
}

/** "Download history as CSV": the pooled history as the program writes it. */
function connectDownload(module, page, refused) {
  // A part at a time: ten million presses make a gigabyte of CSV, more than
  // the module's memory could hold beside the history; the blob keeps the
  // parts outside it.
  const kCsvRows = 65536;
  $("downloadCsv").addEventListener("click", () => {
    const parts = [];
    const presses = module._page_presses(page);
    for (let first = 0; first === 0 || first < presses; first += kCsvRows) {
      const pointer = module._page_history_csv(page, first, kCsvRows);
      if (pointer === 0) {
        refused();
        return;
      }
      parts.push(takeText(module, pointer));
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob(parts, { type: "text/csv" }));
    link.download = "linkage-history.csv";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
}

/** Saves `blob` as a download named `name`. */
function saveFile(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

/**
 * "Save pedigree as SVG" and "as PNG": the diagram as it is shown now,
 * titled and named by `texts()`, the texts in the page's language.
 */
function connectPicture(description, texts) {
  const { pictureRect, faceColour } = description;
  const svg = () => pedigreeSvg(pictureRect, faceColour, texts().diagramName);
  $("savePedigreeSvg").addEventListener("click", () => {
    saveFile(new Blob([svg()], { type: "image/svg+xml" }), texts().pedigreeFileStem + ".svg");
  });
  $("savePedigreePng").addEventListener("click", async () => {
    saveFile(await pedigreePng(svg(), pictureRect.width, pictureRect.height), texts().pedigreeFileStem + ".png");
  });
  $("savePedigreeSvg").disabled = false;
  $("savePedigreePng").disabled = false;
}

/**
 * Shows `text` where the window's commands would be, in place of a page
 * that cannot start; Simulate and the power run stay off.
 */
function showStartProblem(text) {
  const problem = $("startProblem");
  problem.textContent = text;
  problem.hidden = false;
  // What lies below the window shows, as it does on a page that started,
  // with the power run off.
  $("classroom").hidden = false;
  $("Button1").disabled = true;
  $("powerRun").disabled = true;
}

/** What the user types stays as typed; a preset shows the locale's separator. */
function localisePreset(input, separator) {
  if (input.value === input.defaultValue) input.value = input.defaultValue.replace(".", separator);
}

// Key repeats of a held Enter or Space activate nothing: one press of the
// key is one press of the button, as on the desktop.
function ignoreKeyRepeat() {
  document.addEventListener("keydown", (event) => {
    if (event.repeat && (event.key === "Enter" || event.key === " ")) event.preventDefault();
  }, true);
}

// The history table shows the latest presses only; the CSV holds them all.
const kHistoryTableRows = 1000;

// The power table's rows at most: a row per number of pedigrees up to this,
// beyond it evenly apart, the last always there.
const kPowerTableRows = 1000;

/**
 * The latest power run's curves as table rows: pedigrees and the two shares;
 * `capped` the note for a table that leaves rows out (%1 rows of %2, %3
 * pedigrees apart).
 */
function powerRows(separator, capped) {
  if (!powerState.chart) return { rows: [], note: "" };
  const [n, ld, linkage] = powerState.chart.data;
  const share = (value) => value.toFixed(3).replace(".", separator);
  const row = (i) => [String(n[i]), share(ld[i]), share(linkage[i])];
  if (n.length <= kPowerTableRows) return { rows: Array.from(n, (count, i) => row(i)), note: "" };
  const apart = Math.ceil(n.length / (kPowerTableRows - 1));
  const rows = [];
  for (let i = apart - 1; i < n.length - 1; i += apart) rows.push(row(i));
  rows.push(row(n.length - 1));
  const note = capped.replace(/%(\d)/g, (all, k) => [String(rows.length), String(n.length), String(apart)][k - 1] ?? all);
  return { rows, note };
}

function start(module) {
  // The program's description of the page, written into the file when it was built.
  const description = JSON.parse($("page-description").textContent);
  const separator = decimalSeparator(module, browserLanguages());
  const page = module._page_new(separator.charCodeAt(0));
  localisePreset($("thetabox"), separator);
  localisePreset($("powerTheta"), separator);

  // What lies below the window (the charts, the LOD view, the power run and
  // their libraries) starts once the file is read and the window drawn
  // (whenBelowReady); a press before then changes the window alone, and the
  // charts, once made, draw the history as it stands.
  let belowReady = false;
  // The charts are made then, with their texts in the page's language
  // (English until it is chosen).
  let charts = null;
  let shownSeries = null;
  let elementTexts = description.english.elements;
  const chartsNow = () => charts ?? (charts = createCharts(description.chiSquareCritical, elementTexts));
  let lodView = null;
  const lodNow = () => {
    if (!lodView) {
      lodView = createLodView(elementTexts, lodSource(module, page));
      lodView.show();
    }
    return lodView;
  };
  const lodShown = () => (belowReady ? lodNow() : { show() {} });
  fillElementTexts(description.english.elements);

  const texts = description.english.presentation;
  const historyTable = chartTable($("chiChart").parentElement, texts, texts.historyCaption, texts.historyColumns,
                                  () => takeJson(module, module._page_history_table(page, kHistoryTableRows)));
  const chartsView = () => ({
    show(series) {
      shownSeries = series;
      if (!belowReady) return;
      chartsNow().show(series);
      historyTable.refresh();
    },
  });
  let presentationTexts = texts;
  const powerTable = chartTable($("powerChart"), texts, texts.powerCaption, texts.powerColumns,
                                () => powerRows(separator, presentationTexts.powerCapped));
  nameDiagramBox(texts);
  keepFocusInView();
  // The charts are drawn again, with the data they show, in the other
  // palette when the contrast changes and in the other language when that does.
  const redrawCharts = () => {
    if (charts) {
      charts.destroy();
      charts = null;
      if (shownSeries) chartsNow().show(shownSeries);
    }
    if (powerState.chart) {
      const [, ld, linkage] = powerState.chart.data;
      powerState.chart.destroy();
      powerState.chart = drawPower($("powerChart"), { ld: Array.from(ld), linkage: Array.from(linkage) }, elementTexts);
    }
  };
  connectContrast(texts, redrawCharts);

  const view = diagramView(description);
  let spoken = null;
  const show = (reply) => { view(reply); spoken(reply); };
  // The session's messages, kept in the page's language.
  const sessionMessages = { ...description.sessionMessages };
  const session = attachSession({ module, page, messages: sessionMessages });
  connectSimulate(module, page, show, chartsView, lodShown, session.pressed);
  connectCover(description.coverCaption, session.covered);
  // After the cover's own handler, so that it reads the cover as switched.
  spoken = accessibleDiagram(module, page, description);
  window.LinkageLanguage = attachLanguage({ module, page, coverCaption: description.coverCaption,
                                            english: description.english });
  // The presentations' texts and the tables' heads follow the language too.
  const relabelPresentation = (shown) => {
    presentationTexts = shown;
    Object.assign(sessionMessages, { copied: elementTexts.linkCopied, notCopied: elementTexts.linkNotCopied });
    nameDiagramBox(shown);
    nameContrastSwitch(shown);
    historyTable.relabel(shown, shown.historyCaption, shown.historyColumns);
    powerTable.relabel(shown, shown.powerCaption, shown.powerColumns);
  };
  elementTexts = window.LinkageLanguage.texts();
  if (window.LinkageLanguage.language() !== "en") relabelPresentation(window.LinkageLanguage.presentation());
  document.addEventListener("linkage-language", () => {
    elementTexts = window.LinkageLanguage.texts();
    redrawCharts();
    lodView?.relabel(elementTexts);
    relabelPresentation(window.LinkageLanguage.presentation());
  });
  connectInstructions();
  connectErrorBox();
  connectDownload(module, page, () => showError(takeText(module, module._page_csv_refused(page))));
  connectPicture(description, () => elementTexts);
  ignoreKeyRepeat();
  // The session the address holds, before the first press is possible.
  session.reopen({
    show,
    drawHistory: () => {
      chartsView().show(chartSeries(module, page));
      lodShown().show();
      $("downloadCsv").disabled = false;
    },
    cover: () => $("Button2").click(),
    // Simulate waits for the session the link holds.
    done: () => { $("Button1").disabled = false; },
  });
  // The charts and the pedigree picture, for the browser tests.
  window.LinkageCharts = { history: chartsNow, lod: lodNow };
  window.LinkagePicture = () => pedigreeSvg(description.pictureRect, description.faceColour, elementTexts.diagramName);

  // Simulate can be pressed from here on.
  document.body.dataset.usable = String(performance.now());
  document.dispatchEvent(new Event("linkage-usable"));

  whenBelowReady(() => {
    try {
      startBelow();
    } catch (error) {
      failedToStart("setting up the page below the window", error);
    }
  });
  function startBelow() {
    belowReady = true;
    // Shown first, in the same task, so that the charts are made at the
    // size they are shown at.
    $("classroom").hidden = false;
    fitStage();
    attachPower({ module, page, separator, texts: () => elementTexts });
    // The power run's state, for the browser tests.
    window.LinkagePower = powerState;
    chartsNow();
    lodNow();
    if (shownSeries) chartsView().show(shownSeries);
    document.body.dataset.ready = String(performance.now());
    document.dispatchEvent(new Event("linkage-ready"));
  }
}

/**
 * Calls `below` once the whole file is read (the chart library, the power
 * module and its worker stand at its end) and the window has had its first
 * frame, so that nothing below the window delays it.
 */
function whenBelowReady(below) {
  let called = false;
  const afterFrame = () => {
    const once = () => {
      if (called) return;
      called = true;
      // After the frame's drawing, not before it.
      setTimeout(below, 0);
    };
    requestAnimationFrame(once);
    // A page in a background tab gets no frames until it is shown.
    setTimeout(once, 100);
  };
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", afterFrame, { once: true });
  else afterFrame();
}

const kNoWebAssembly = "This browser cannot run the linkage demonstration: the simulation runs as WebAssembly, " +
  "and WebAssembly is switched off or missing in this browser (a school or company may have switched it off). " +
  "Try another browser, or ask whoever looks after this computer to allow WebAssembly.";

const kNoWasmExceptions = "This browser cannot run the linkage demonstration: the simulation runs as WebAssembly " +
  "with WebAssembly's exception handling, which this browser lacks (browsers have it since Chrome 95, Firefox 100 " +
  "and Safari 15.2). Try another browser, or a newer version of this one.";

// (tag) (func (try (do (throw 0)) (catch 0))): the exception instructions
// the modules are built with. A browser without them cannot compile the
// modules at all, and its compile error would say nothing to a reader.
const wasmExceptionsProbe = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 13, 3, 1, 0, 0, 10, 11, 1, 9, 0, 6, 64, 8, 0, 7, 0,
  11, 11]);

function hasWasmExceptions() {
  try {
    return WebAssembly.validate(wasmExceptionsProbe);
  } catch (error) {
    return false;
  }
}

function failedToStart(what, error) {
  const reason = error && error.message ? error.message : String(error);
  showStartProblem(`The linkage demonstration could not start: ${what} failed (${reason}). ` +
                   "Try reloading the page or another browser.");
  document.body.dataset.startFailed = "1";
}

try {
  fitStage();
  window.addEventListener("resize", fitStage);
  if (typeof WebAssembly !== "object" || WebAssembly === null) {
    showStartProblem(kNoWebAssembly);
    document.body.dataset.startFailed = "1";
  } else if (!hasWasmExceptions()) {
    showStartProblem(kNoWasmExceptions);
    document.body.dataset.startFailed = "1";
  } else {
    // The module, started by the head's classic script as soon as the
    // file's reading reached it.
    globalThis.linkageModule.then((module) => {
      try {
        start(module);
      } catch (error) {
        failedToStart("setting up the window", error);
      }
    }, (error) => failedToStart("loading the simulation", error));
  }
} catch (error) {
  failedToStart("loading the page", error);
}
