// "How many pedigrees?": runs the power computation of the C++ program in
// Web Workers, one per core, so the page stays responsive and the run takes
// every core. The workers run the power module, built with WebAssembly
// SIMD, where the engine has SIMD, and the page's own module elsewhere.
import { drawPower } from "charts";

const $ = (id) => document.getElementById(id);
const kMostWorkers = 8;

// (func (param v128) (result i32) (i8x16.bitmask (i8x16.narrow_i16x8_s
//   (i16x8.narrow_i32x4_s (i32x4.mul x x) x) x))): the instructions the
// power module draws with.
const simdProbe = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 6, 1, 96, 1, 123, 1, 127, 3, 2, 1, 0, 10, 22, 1, 20, 0, 32, 0, 32, 0,
  253, 181, 1, 32, 0, 253, 133, 1, 32, 0, 253, 101, 253, 100, 11]);

/** Whether the engine runs the power module's SIMD instructions. */
function hasSimd() {
  try {
    return WebAssembly.validate(simdProbe);
  } catch (error) {
    return false;
  }
}

/** What went wrong in a worker, from its error event: the browser's words, if any. */
function failureDetail(event) {
  return event && typeof event.message === "string" ? event.message : "";
}

// A worker that fails while it starts, before Run gives it work, reports it
// once, to nobody: each one keeps what went wrong, so that the run that takes
// it says so instead of waiting for it forever.
function startWorker(url) {
  const spare = { worker: new Worker(url), url, failure: null };
  const failed = (event) => { spare.failure ??= failureDetail(event); };
  spare.worker.addEventListener("error", failed);
  spare.worker.addEventListener("messageerror", failed);
  spare.worker.addEventListener("message", (message) => {
    if (message.data?.type === "failed") failed(message.data);
  });
  return spare;
}

/**
 * Makes the "How many pedigrees?" form run: `calls` is the page's module's
 * power run (the boundary's power calls), which judges the fields, cuts the
 * series among the workers, adds up their counts into shares and words the
 * status line; theta goes to the workers as typed, to be read with
 * `separator` as the window reads its box; `texts()` gives the chart's texts
 * in the page's language. Returns the run's controller:
 * chart() the latest run's chart (null before one ends), runs() how many
 * runs have drawn their chart, ranWith() {simd, workers} of the latest run,
 * redraw(texts) draws the chart again with `texts` in the page's current
 * palette, and useWorkers({simd, count}) chooses the workers of the runs
 * started from then on: simd false runs the page's module (the fallback),
 * count, when not null, the number of workers instead of the reported cores.
 */
export function attachPower({ calls, separator, texts }) {
  let chart = null;
  let runs = 0;
  let ranWith = { simd: null, workers: 0 };
  let chosen = { simd: true, count: null };
  let running = null;  // the run's workers
  let spares = [];     // started ahead, their modules loading or loaded: { worker, url }
  let source = null;
  const simdEngine = hasSimd();

  const workerSource = () => {
    const simd = chosen.simd && simdEngine;
    if (!source || source.simd !== simd) {
      if (source) URL.revokeObjectURL(source.url);
      // The worker is a classic script: the module, its WebAssembly as text,
      // then the worker's own script, which the page's build bundled.
      const name = simd ? "linkage-power-module" : "linkage-module";
      const code = [$(name).textContent, `self.linkageWasm = ${JSON.stringify($(`${name}-wasm`).textContent)};`,
                    $("power-worker").textContent].join("\n");
      source = { simd, url: URL.createObjectURL(new Blob([code], { type: "text/javascript" })) };
    }
    return source.url;
  };

  /** How many workers a run of `replicates` series uses: one per core the browser reports, at most 8. */
  const poolSize = (replicates) => {
    const cores = chosen.count ?? navigator.hardwareConcurrency ?? 1;
    return Math.max(1, Math.min(cores, kMostWorkers, replicates));
  };

  // A worker takes tens of milliseconds to start and load its module; the
  // page starts the next run's workers while it idles, so Run computes at once.
  const prepare = () => {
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
  };

  /** `count` workers for a run: the spares started ahead first. */
  const takeWorkers = (count) => {
    const url = workerSource();
    ranWith = { simd: source.simd, workers: count };
    const ready = spares.filter((spare) => spare.url === url);
    for (const spare of spares) if (spare.url !== url) spare.worker.terminate();
    spares = ready.slice(count);
    const workers = ready.slice(0, count);
    while (workers.length < count) workers.push(startWorker(url));
    return workers;
  };

  const stop = () => {
    for (const { worker } of running) {
      worker.postMessage({ cancel: true });
      worker.terminate();
    }
    running = null;
    prepare();
  };

  const finish = (status) => {
    $("powerRun").disabled = false;
    $("powerCancel").disabled = true;
    $("powerStatus").textContent = status;
  };

  document.addEventListener("linkage-language", () => { $("powerStatus").textContent = calls.status(); });
  $("powerForm").addEventListener("submit", (event) => {
    event.preventDefault();
    if (running) return;
    const pedigrees = Number($("powerN").value);
    const replicates = Number($("powerR").value);
    const theta = $("powerTheta").value;
    const { slices, status } = calls.start(theta, pedigrees, replicates, poolSize(replicates));
    if (slices.length === 0) {  // the fields refused, the status says why
      finish(status);
      return;
    }
    $("powerRun").disabled = true;
    $("powerCancel").disabled = false;
    $("powerProgress").value = 0;
    $("powerStatus").textContent = status;
    const started = performance.now();
    try {
      running = takeWorkers(slices.length);
    } catch (error) {
      finish(calls.fail(failureDetail(error)));
      return;
    }
    const done = slices.map(() => 0);
    const fail = (detail) => {
      if (!running) return;
      stop();
      finish(calls.fail(detail));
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
          if (!running) return;
          stop();
          finish(calls.refuse(data.reply.error));
          return;
        }
        const whole = calls.slice(data.reply.ld, data.reply.linkage);
        if (!whole.done) return;
        stop();
        $("powerProgress").value = 1;
        try {
          chart = drawPower($("powerChart"), whole, texts());
          runs += 1;
        } catch (error) {
          finish(calls.fail(failureDetail(error)));
          return;
        }
        document.body.dataset.powerMs = String(performance.now() - started);
        finish(whole.status);
      };
      // startWorker's listeners keep the failure; these end the run with it.
      const failed = () => queueMicrotask(() => fail(spare.failure ?? ""));
      worker.onerror = failed;
      worker.onmessageerror = failed;
      worker.addEventListener("message", (message) => { if (message.data?.type === "failed") failed(); });
      const [firstSeries, series] = slices[i];
      worker.postMessage({ theta, separator, pedigrees, firstSeries, series });
    });
    const early = running.find((spare) => spare.failure);
    if (early) fail(early.failure);
  });
  $("powerCancel").addEventListener("click", () => {
    if (!running) return;
    stop();
    finish(calls.cancel());
  });
  prepare();

  return {
    chart: () => chart,
    runs: () => runs,
    ranWith: () => ({ ...ranWith }),
    useWorkers({ simd = true, count = null } = {}) {
      chosen = { simd, count };
    },
    redraw(chartTexts) {
      if (!chart) return;
      const [, ld, linkage] = chart.data;
      chart.destroy();
      chart = drawPower($("powerChart"), { ld: Array.from(ld), linkage: Array.from(linkage) }, chartTexts);
    },
  };
}
