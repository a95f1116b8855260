// "How many pedigrees?": runs the power computation of the C++ program in
// Web Workers, one per core, so the page stays responsive and the run takes
// every core. The workers run the power module, built with WebAssembly
// SIMD, where the engine has SIMD, and the page's own module elsewhere.
import { drawPower } from "charts";
import { takeJson, takeText, withText } from "wasm-text";

// The power run's state, which the browser tests read and set: useSimd
// false makes the workers started from then on run the page's module (for
// tests of the fallback); workers, when set, is the number of workers a run
// may use instead of the reported cores; ranWithSimd says which module the
// latest run's workers ran and ranWorkers how many there were; chart is the
// latest run's chart.
export const powerState = { chart: null, useSimd: true, workers: null, ranWithSimd: null, ranWorkers: 0 };

const $ = (id) => document.getElementById(id);
const kMostWorkers = 8;
let running = null;  // the run's workers
let spares = [];     // started ahead, their modules loading or loaded: { worker, url }
let source = null;

// (func (param v128) (result i32) (i8x16.bitmask (i8x16.narrow_i16x8_s
//   (i16x8.narrow_i32x4_s (i32x4.mul x x) x) x))): the instructions the
// power module draws with.
const simdProbe = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 6, 1, 96, 1, 123, 1, 127, 3, 2, 1, 0, 10, 22, 1, 20, 0, 32, 0, 32, 0,
  253, 181, 1, 32, 0, 253, 133, 1, 32, 0, 253, 101, 253, 100, 11]);

let simdChecked = null;
function hasSimd() {
  if (simdChecked === null) {
    try {
      simdChecked = WebAssembly.validate(simdProbe);
    } catch (error) {
      simdChecked = false;
    }
  }
  return simdChecked;
}

function workerSource() {
  const simd = powerState.useSimd && hasSimd();
  if (!source || source.simd !== simd) {
    if (source) URL.revokeObjectURL(source.url);
    // The worker is a classic script: the module, its WebAssembly and how to
    // instantiate it, the string helpers as source text, then the worker's
    // own script.
    const name = simd ? "linkage-power-module" : "linkage-module";
    const code = [$(name).textContent, `const linkageWasm = ${JSON.stringify($(`${name}-wasm`).textContent)};`,
                  globalThis.linkageInstantiate.toString(), withText.toString(), takeJson.toString(),
                  $("power-worker").textContent].join("\n");
    source = { simd, url: URL.createObjectURL(new Blob([code], { type: "text/javascript" })) };
  }
  return source.url;
}

/** How many workers a run of `replicates` series uses: one per core the browser reports, at most 8. */
function poolSize(replicates) {
  const cores = powerState.workers ?? navigator.hardwareConcurrency ?? 1;
  return Math.max(1, Math.min(cores, kMostWorkers, replicates));
}

// The status line's kinds, as the program numbers them (PowerStatus).
const kRunning = 0;
const kCancelled = 1;
const kDone = 2;
const kFailed = 3;

/** What went wrong in a worker, from its error event, as a status: the browser's words, if any. */
function failureStatus(event) {
  const message = event && typeof event.message === "string" && event.message !== "" ? event.message : "";
  return { kind: kFailed, detail: message };
}

// A worker that fails while it starts, before Run gives it work, reports it
// once, to nobody: each one keeps what went wrong, so that the run that takes
// it says so instead of waiting for it forever.
function startWorker(url) {
  const spare = { worker: new Worker(url), url, failure: null };
  const failed = (event) => { spare.failure ??= failureStatus(event); };
  spare.worker.addEventListener("error", failed);
  spare.worker.addEventListener("messageerror", failed);
  spare.worker.addEventListener("message", (message) => {
    if (message.data?.type === "failed") failed(message.data);
  });
  return spare;
}

// A worker takes tens of milliseconds to start and load its module; the
// page starts the next run's workers while it idles, so Run computes at once.
function prepare() {
  const start = () => {
    const url = workerSource();
    for (const spare of spares) if (spare.url !== url) spare.worker.terminate();
    spares = spares.filter((spare) => spare.url === url && !spare.failure);
    // A browser that refuses the worker outright says so when Run takes one.
    try {
      while (spares.length < poolSize(Infinity)) spares.push(startWorker(url));
    } catch {}
  };
  if (window.requestIdleCallback) window.requestIdleCallback(start, { timeout: 1000 });
  else window.setTimeout(start, 0);
}

/** `count` workers for a run: the spares started ahead first. */
function takeWorkers(count) {
  const url = workerSource();
  powerState.ranWithSimd = source.simd;
  powerState.ranWorkers = count;
  const ready = spares.filter((spare) => spare.url === url);
  for (const spare of spares) if (spare.url !== url) spare.worker.terminate();
  spares = ready.slice(count);
  const workers = ready.slice(0, count);
  while (workers.length < count) workers.push(startWorker(url));
  return workers;
}

function stop() {
  for (const { worker } of running) {
    worker.postMessage({ cancel: true });
    worker.terminate();
  }
  running = null;
  prepare();
}

// The status shown: { text } as a worker's run said it, { check } for what
// the module's form check refused ([theta, N, R] as they were), or { kind,
// detail, classes, pedigrees } for the page's own; the module words the last
// two in the page's language, again when the language changes.
let shownStatus = null;
let statusModule = null;
let statusPage = 0;

/** What the module's form check says of the fields `theta`, `pedigrees` and `replicates`. */
function formProblem(theta, separator, pedigrees, replicates) {
  return takeJson(statusModule, withText(statusModule, theta, (text, bytes) =>
    statusModule._page_power_check(statusPage, text, bytes, separator.charCodeAt(0), pedigrees, replicates))).error;
}

function showStatus(status) {
  shownStatus = status;
  const { kind, detail = "", classes = 0, pedigrees = 0 } = status;
  if (status.check) {
    $("powerStatus").textContent = formProblem(...status.check) ?? "";
    return;
  }
  $("powerStatus").textContent = status.text ?? takeText(statusModule, withText(statusModule, detail,
    (text, bytes) => statusModule._page_power_status(statusPage, kind, text, bytes, classes, pedigrees)));
}

function finish(status) {
  $("powerRun").disabled = false;
  $("powerCancel").disabled = true;
  showStatus(status);
}

/**
 * The series 0 to `replicates` - 1 cut into `count` slices of consecutive
 * series, as even as whole series allow: [first, series] each.
 */
function slices(replicates, count) {
  const cut = [];
  for (let i = 0, first = 0; i < count; ++i) {
    const series = Math.floor(replicates / count) + (i < replicates % count ? 1 : 0);
    cut.push([first, series]);
    first += series;
  }
  return cut;
}

/**
 * The shares of the whole run from its slices' counts: each count is a whole
 * number, so the sums are exact in any order, and the one division per point
 * is the one the program makes when it runs all series itself.
 */
function shares(replies, replicates) {
  const ld = replies[0].ld.map(() => 0);
  const linkage = replies[0].linkage.map(() => 0);
  for (const reply of replies) {
    reply.ld.forEach((count, n) => { ld[n] += count; });
    reply.linkage.forEach((count, n) => { linkage[n] += count; });
  }
  return { pedigrees: replies[0].pedigrees, ld: ld.map((c) => c / replicates), linkage: linkage.map((c) => c / replicates) };
}

/**
 * Makes the "How many pedigrees?" form run: theta is read with `separator`
 * as the window reads its box, the fields are checked by the page's
 * `module`, the status line is worded by its `page`, and `texts()` gives
 * the chart's texts in the page's language.
 */
export function attachPower({ module, page, separator, texts }) {
  statusModule = module;
  statusPage = page;
  document.addEventListener("linkage-language", () => {
    if (shownStatus && shownStatus.text === undefined) showStatus(shownStatus);
  });
  $("powerForm").addEventListener("submit", (event) => {
    event.preventDefault();
    if (running) return;
    const pedigrees = Number($("powerN").value);
    const replicates = Number($("powerR").value);
    // The form's fields, judged by the program's own rules for a power run.
    const check = [$("powerTheta").value, separator, pedigrees, replicates];
    if (formProblem(...check) !== null) {
      finish({ check });
      return;
    }
    $("powerRun").disabled = true;
    $("powerCancel").disabled = false;
    $("powerProgress").value = 0;
    showStatus({ kind: kRunning });
    const started = performance.now();
    const cut = slices(replicates, poolSize(replicates));
    try {
      running = takeWorkers(cut.length);
    } catch (error) {
      finish(failureStatus(error));
      return;
    }
    const done = cut.map(() => 0);
    const replies = [];
    const theta = $("powerTheta").value;
    const fail = (failure) => {
      if (!running) return;
      stop();
      finish(failure);
    };
    running.forEach((spare, i) => {
      const { worker } = spare;
      worker.onmessage = (message) => {
        const data = message.data;
        if (data.type === "failed") return;  // the error listener of startWorker has it
        if (data.type === "progress") {
          done[i] = data.done;
          $("powerProgress").value = done.reduce((a, b) => a + b, 0) / (pedigrees * replicates);
          return;
        }
        if (data.reply.error) {
          fail({ text: data.reply.error });
          return;
        }
        replies.push(data.reply);
        if (replies.length < cut.length) return;
        stop();
        $("powerProgress").value = 1;
        try {
          powerState.chart = drawPower($("powerChart"), shares(replies, replicates), texts());
        } catch (error) {
          finish(failureStatus(error));
          return;
        }
        document.body.dataset.powerMs = String(performance.now() - started);
        finish({ kind: kDone, classes: replicates, pedigrees });
      };
      // startWorker's listeners keep the failure; these end the run with it.
      const failed = () => queueMicrotask(() => fail(spare.failure));
      worker.onerror = failed;
      worker.onmessageerror = failed;
      worker.addEventListener("message", (message) => { if (message.data?.type === "failed") failed(); });
      const [firstSeries, series] = cut[i];
      worker.postMessage({ theta, separator, pedigrees, firstSeries, series });
    });
    const early = running.find((spare) => spare.failure);
    if (early) fail(early.failure);
  });
  $("powerCancel").addEventListener("click", () => {
    if (!running) return;
    stop();
    finish({ kind: kCancelled });
  });
  prepare();
}
