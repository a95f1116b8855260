// The page's start-up: it checks that the browser can run the program,
// opens the program through the boundary (boundary.js), and wires the
// window's parts to it. No result is computed here, and nothing the program
// knows is repeated: the ids to draw into, the colours, the captions, the
// 5% line and the decimal separator all come from the module.
import { attachLanguage, fillElementTexts } from "language";
import { attachPower } from "power";
import { attachSession } from "session";
import { connectContrast, fitLayout, keepFocusInView, nameContrastSwitch, nameDiagramBox } from "presentation";
import { openBoundary } from "./boundary.js";
import { createChartViews } from "./chart_views.js";
import { coverView, diagramView } from "./diagram.js";
import { accessibleDiagram, announcer } from "./diagram_access.js";
import { connectCsv, connectPicture } from "./downloads.js";
import { connectErrorBox } from "./error_box.js";
import { connectInstructions } from "./instructions.js";
import { pressCover, showPress } from "./press_effects.js";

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
// and is no more than twice as wide; wider ones (a projector) take whole
// multiples, which stay crisp, and narrower ones get a layout that reflows
// (presentation.js).
function fitStage() {
  // Captions are fitted to the exact layout's rooms and wrap whole in the
  // reflowing one.
  fitLayout(() => window.LinkageLanguage?.refit());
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
  // The program's description of the page, written into the file when it was built.
  const description = JSON.parse($("page-description").textContent);
  const program = openBoundary(module, localeDecimalPoint());
  const { separator } = program;
  localisePreset($("thetabox"), separator);
  localisePreset($("powerTheta"), separator);

  // The charts are made once the window can be used, or at the first press,
  // with their texts in the page's language (English until it is chosen).
  let power = null;  // the power run's controller, once attached below
  const views = createChartViews({ program, separator, chiCritical: description.chiSquareCritical,
                                   english: description.english, power: () => power });
  setTimeout(() => { views.history(); views.lod(); }, 0);
  fillElementTexts(description.english.elements);

  const texts = description.english.presentation;
  nameDiagramBox(texts);
  keepFocusInView();
  connectContrast(texts, views.redraw);

  // The session's messages, kept in the page's language.
  const sessionMessages = { ...description.sessionMessages };
  const session = attachSession({ program: program.session, messages: sessionMessages });
  const showWindow = diagramView(description);
  const cover = coverView(description.coverCaption);
  const describeDiagram = accessibleDiagram(description, program.diagramText, cover.isCovered);
  const showError = connectErrorBox(program.elideMiddle);
  const effects = {
    window: showWindow,
    charts: views.showHistory,
    lod: views.showLod,
    csvReady: () => { $("downloadCsv").disabled = false; },
    sessionChanged: session.pressed,
    announce: announcer(),
    describeDiagram,
    error: showError,
    cover: cover.cover,
    fitCover: () => window.LinkageLanguage?.refitCover(),
    sessionCovered: session.covered,
  };
  $("Button1").addEventListener("click", () =>
    showPress(program.press($("thetabox").value, $("clval").checked), effects, { live: true }));
  $("Button2").addEventListener("click", () => pressCover(!cover.isCovered(), effects));

  window.LinkageLanguage = attachLanguage({ calls: program.language, coverCaption: description.coverCaption,
                                            english: description.english });
  // The presentations' texts and the tables' heads follow the language too.
  const relabelPresentation = (shown) => {
    const elements = views.texts();
    Object.assign(sessionMessages, { copied: elements.linkCopied, notCopied: elements.linkNotCopied });
    nameDiagramBox(shown);
    nameContrastSwitch(shown);
  };
  const english = window.LinkageLanguage.language() === "en";
  views.useLanguage(window.LinkageLanguage.texts(), english ? null : window.LinkageLanguage.presentation(),
                    { drawn: false });
  if (!english) relabelPresentation(window.LinkageLanguage.presentation());
  document.addEventListener("linkage-language", () => {
    views.useLanguage(window.LinkageLanguage.texts(), window.LinkageLanguage.presentation(), { drawn: true });
    relabelPresentation(window.LinkageLanguage.presentation());
  });
  connectInstructions();
  connectCsv({ presses: program.presses, csv: program.historyCsv }, () => showError(program.csvRefused()));
  const pictureSvg = connectPicture(description, views.texts);
  ignoreKeyRepeat();
  power = attachPower({ calls: program.power, separator, texts: views.texts });
  // The power run's controller, for the browser tests.
  window.LinkagePower = power;
  // The session the address holds, before the first press is possible.
  session.reopen({
    show: (reply) => showPress(reply, effects, { live: false }),
    cover: () => $("Button2").click(),
    // Simulate waits for the session the link holds.
    done: () => { $("Button1").disabled = false; },
  });
  // The charts and the pedigree picture, for the browser tests.
  window.LinkageCharts = { history: views.history, lod: views.lod };
  window.LinkagePicture = pictureSvg;

  document.body.dataset.ready = String(performance.now());
  document.dispatchEvent(new Event("linkage-ready"));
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
