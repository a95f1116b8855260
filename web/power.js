// "How many pedigrees?": runs the power computation of the C++ program in a
// Web Worker, so the page stays responsive. The worker runs the power
// module, built with WebAssembly SIMD, where the engine has SIMD, and the
// page's own module elsewhere.
import { drawPower } from "charts";
import { takeJson, withText } from "wasm-text";

// The power run's state, which the browser tests read and set: useSimd
// false makes the workers started from then on run the page's module (for
// tests of the fallback); ranWithSimd says which module the latest run's
// worker ran; chart is the latest run's chart.
export const powerState = { chart: null, useSimd: true, ranWithSimd: null };

const $ = (id) => document.getElementById(id);
let worker = null;  // the running one
let spare = null;   // started ahead, its module loading or loaded: { worker, url }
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
    // The worker is a classic script: the module, the string helpers as
    // source text, then the worker's own script.
    const code = [$(simd ? "linkage-power-module" : "linkage-module").textContent, withText.toString(),
                  takeJson.toString(), $("power-worker").textContent].join("\n");
    source = { simd, url: URL.createObjectURL(new Blob([code], { type: "text/javascript" })) };
  }
  return source.url;
}

// A worker takes tens of milliseconds to start and load its module; the
// page starts the next one while it idles, so Run computes at once.
function prepare() {
  if (spare) return;
  const start = () => {
    if (spare) return;
    const url = workerSource();
    spare = { worker: new Worker(url), url };
  };
  if (window.requestIdleCallback) window.requestIdleCallback(start, { timeout: 1000 });
  else window.setTimeout(start, 0);
}

function takeWorker() {
  const url = workerSource();
  powerState.ranWithSimd = source.simd;
  const ready = spare && spare.url === url ? spare.worker : null;
  if (spare && !ready) spare.worker.terminate();
  spare = null;
  return ready || new Worker(url);
}

function stop() {
  worker.terminate();
  worker = null;
  prepare();
}

function finish(status) {
  $("powerRun").disabled = false;
  $("powerCancel").disabled = true;
  $("powerStatus").textContent = status;
}

/**
 * Makes the "How many pedigrees?" form run: theta is read with `separator`
 * as the window reads its box, the fields are checked by the page's
 * `module`, and `chiCritical` labels the LD curve.
 */
export function attachPower({ module, separator, chiCritical }) {
  $("powerForm").addEventListener("submit", (event) => {
    event.preventDefault();
    if (worker) return;
    const pedigrees = Number($("powerN").value);
    const replicates = Number($("powerR").value);
    // The form's fields, judged by the program's own rules for a power run.
    const problem = takeJson(module, withText(module, $("powerTheta").value, (text, bytes) =>
      module._power_check(text, bytes, separator.charCodeAt(0), pedigrees, replicates)));
    if (problem.error) {
      finish(problem.error);
      return;
    }
    $("powerRun").disabled = true;
    $("powerCancel").disabled = false;
    $("powerProgress").value = 0;
    $("powerStatus").textContent = "Running…";
    const started = performance.now();
    worker = takeWorker();
    worker.onmessage = (message) => {
      const data = message.data;
      if (data.type === "progress") {
        $("powerProgress").value = data.total > 0 ? data.done / data.total : 0;
        return;
      }
      stop();
      if (data.reply.error) {
        finish(data.reply.error);
        return;
      }
      $("powerProgress").value = 1;
      powerState.chart = drawPower($("powerChart"), data.reply, chiCritical);
      document.body.dataset.powerMs = String(performance.now() - started);
      finish(`Done: ${replicates} classes of up to ${pedigrees} pedigrees.`);
    };
    worker.onerror = (error) => {
      stop();
      finish("The power run failed: " + error.message);
    };
    worker.postMessage({ theta: $("powerTheta").value, separator, pedigrees, replicates });
  });
  $("powerCancel").addEventListener("click", () => {
    if (!worker) return;
    stop();
    finish("Cancelled.");
  });
  prepare();
}
