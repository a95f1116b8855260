// The page's script: it draws what the C++ program replies and forwards the
// user's input to it. No result is computed here, and nothing the program
// knows is repeated: the ids to draw into, the colours, the captions, the
// 5% line and the decimal separator all come from the module.
import { createCharts } from "charts";
import { attachLanguage } from "language";
import { attachPower, powerState } from "power";
import { takeJson, takeText, withText } from "wasm-text";

const $ = (id) => document.getElementById(id);

/**
 * The decimal point of the browser's locale as Intl writes it, for the
 * program to turn into its separator; "." when the browser names no language
 * Intl knows (WebKit under LANG=C reports "C", which Intl refuses). The
 * browser's language list comes first: headless and some embedded browsers
 * leave Intl's default locale at en-US whatever the user chose.
 */
function localeDecimalPoint() {
  const usable = (tag) => {
    try {
      return Intl.getCanonicalLocales(tag).length > 0;
    } catch (error) {
      return false;
    }
  };
  const languages = (navigator.languages && navigator.languages.length ? [...navigator.languages] : [navigator.language])
    .filter((tag) => typeof tag === "string" && usable(tag));
  if (languages.length === 0) return ".";
  const part = new Intl.NumberFormat(languages).formatToParts(0.5).find((p) => p.type === "decimal");
  return part ? part.value : "";
}

// The stage keeps one CSS pixel per design pixel whenever the window fits
// and is no more than twice as wide; narrower screens shrink it and wider
// ones (a projector) take whole multiples, which stay crisp.
function fitStage() {
  const stage = $("stage");
  const room = document.documentElement.clientWidth - 16;
  const width = stage.offsetWidth;
  let scale = 1;
  if (room < width) scale = room / width;
  else if (room >= 2 * width) scale = Math.floor(room / width);
  stage.style.transform = scale === 1 ? "" : `scale(${scale})`;
  stage.style.marginBottom = `${(scale - 1) * stage.offsetHeight}px`;
  stage.style.marginRight = `${(scale - 1) * width}px`;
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
  const results = description.results.map((id) => {
    const element = $(id);
    return element.tagName === "INPUT" ? (text) => { element.value = text; } : (text) => { element.textContent = text; };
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
  const rf = [0, 1, 2, 3, 4].map((k) => take(at + 2 + k * rfPoints, rfPoints));
  const chiAt = at + 2 + 5 * rfPoints;
  const chi = Array.from(heap.subarray(chiAt + chiPoints, chiAt + 2 * chiPoints), (v) => (Number.isNaN(v) ? null : v));
  return { rf, chi: [take(chiAt, chiPoints), chi] };
}

/** Simulate: the press goes to the program; its reply to the window, the charts and the error dialog. */
function connectSimulate(module, page, show, charts) {
  $("Button1").addEventListener("click", () => {
    const reply = takeJson(module, withText(module, $("thetabox").value, (theta, bytes) =>
      module._page_press(page, theta, bytes, $("clval").checked ? 1 : 0)));
    show(reply);
    if (reply.history) {
      charts().show(chartSeries(module, page));
      $("downloadCsv").disabled = false;
    }
    if (reply.error) showError(reply.error);
  });
}

/** "Hide ancestors": the cover over generations 0 to 4, and the caption that names the next press. */
function connectCover(coverCaption) {
  const cover = $("hideped");
  $("Button2").addEventListener("click", () => {
    const shown = cover.getAttribute("visibility") === "hidden";
    cover.setAttribute("visibility", shown ? "visible" : "hidden");
    $("Button2").textContent = shown ? coverCaption.shown : coverCaption.hidden;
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
function connectDownload(module, page) {
  $("downloadCsv").addEventListener("click", () => {
    const csv = takeText(module, module._page_history_csv(page));
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([csv], { type: "text/csv" }));
    link.download = "linkage-history.csv";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
}

/**
 * Shows `text` where the window's commands would be, in place of a page
 * that cannot start; Simulate and the power run stay off.
 */
function showStartProblem(text) {
  const problem = $("startProblem");
  problem.textContent = text;
  problem.hidden = false;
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

function start(module) {
  const description = takeJson(module, module._page_description());
  const separator = String.fromCharCode(withText(module, localeDecimalPoint(), (point, bytes) =>
    module._page_decimal_separator(point, bytes)));
  const page = module._page_new(separator.charCodeAt(0));
  localisePreset($("thetabox"), separator);
  localisePreset($("powerTheta"), separator);

  // The charts are made once the window can be used, or at the first press.
  let charts = null;
  const chartsNow = () => charts ?? (charts = createCharts(description.chiSquareCritical));
  setTimeout(chartsNow, 0);

  connectSimulate(module, page, diagramView(description), chartsNow);
  connectCover(description.coverCaption);
  window.LinkageLanguage = attachLanguage({ module, page, coverCaption: description.coverCaption });
  connectInstructions();
  connectErrorBox();
  connectDownload(module, page);
  ignoreKeyRepeat();
  attachPower({ module, separator, chiCritical: description.chiSquareCritical });
  // The power run's state, for the browser tests.
  window.LinkagePower = powerState;

  $("Button1").disabled = false;
  document.body.dataset.ready = String(performance.now());
  document.dispatchEvent(new Event("linkage-ready"));
}

const kNoWebAssembly = "This browser cannot run the linkage demonstration: the simulation runs as WebAssembly, " +
  "and WebAssembly is switched off or missing in this browser (a school or company may have switched it off). " +
  "Try another browser, or ask whoever looks after this computer to allow WebAssembly.";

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
  } else {
    // The module, started by the classic script after the one the page
    // carries it in.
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
