// The power worker: the power module or the page's module, whichever the
// page put before this script with its WebAssembly as text (linkageWasm),
// run off the page's thread. The page's build bundles this file and what it
// imports into one classic script that the page carries. It loads its
// module as soon as it starts, so that a worker the page starts ahead of
// time is ready when Run is pressed; each worker serves one slice of one
// run: the series the page hands it.
import { linkageInstantiate } from "wasm-instantiate";
import { takeJson, withText } from "wasm-text";

let lastReport = 0;
// Pedigrees done by the calls of this slice before the running one.
let doneBefore = 0;

// A slice is computed a few series at a time, about this many pedigrees (some
// tens of milliseconds), each call a task of its own: a browser ends a
// worker the page terminates between tasks, but lets a running call go on
// for a second or more, and Cancel must stop the work itself.
const kPedigreesPerCall = 1 << 17;

// Yields to the worker's event loop without the clamping of nested timeouts.
const yieldTask = (() => {
  const channel = new MessageChannel();
  let resume = null;
  channel.port1.onmessage = () => resume();
  return () => new Promise((resolve) => {
    resume = resolve;
    channel.port2.postMessage(0);
  });
})();

// A module that cannot load or a run that throws would otherwise leave the
// page waiting: promise rejections in a worker reach no error event.
function failed(error) {
  self.postMessage({ type: "failed", message: String(error?.message ?? error) });
}

const createModule = self.createLinkagePowerModule || self.createLinkageModule;
const ready = createModule({
  instantiateWasm(imports, receive) {
    linkageInstantiate(self.linkageWasm, imports).then((result) => receive(result.instance, result.module), failed);
    return {};
  },
  onPowerProgress(done) {
    const now = Date.now();
    if (now - lastReport < 50) return;
    lastReport = now;
    self.postMessage({ type: "progress", done: doneBefore + done });
  },
});
ready.catch(failed);

// Set by the page's Cancel, which terminates the worker too: whichever
// comes first ends the work between two calls.
let cancelled = false;

self.onmessage = (message) => {
  if (message.data.cancel) {
    cancelled = true;
    return;
  }
  const { theta, separator, pedigrees, firstSeries, series } = message.data;
  ready.then(async (module) => {
    lastReport = Date.now();
    doneBefore = 0;
    // The calls' counts add up to the slice's: each series starts at its own
    // place in the one random sequence, whichever call runs it.
    const perCall = Math.max(1, Math.floor(kPedigreesPerCall / pedigrees));
    let whole = null;
    for (let first = firstSeries, end = firstSeries + series; first < end || whole === null; first += perCall) {
      const count = Math.max(0, Math.min(perCall, end - first));
      const reply = takeJson(module, withText(module, theta, (text, bytes) =>
        module._power_run(text, bytes, separator.charCodeAt(0), pedigrees, first, count)));
      if (reply.error || whole === null) {
        whole = reply;
      } else {
        reply.ld.forEach((c, n) => { whole.ld[n] += c; });
        reply.linkage.forEach((c, n) => { whole.linkage[n] += c; });
        whole.series += reply.series;
      }
      if (reply.error) break;
      doneBefore += count * pedigrees;
      self.postMessage({ type: "progress", done: doneBefore });
      await yieldTask();
      if (cancelled) return;
    }
    self.postMessage({ type: "done", reply: whole });
  }).catch(failed);
};
