// The power worker: the power module or the page's module, whichever the
// page put before this script with its WebAssembly (linkageWasm,
// linkageInstantiate), run off the page's thread, with the string
// helpers of wasm_text.js (withText, takeJson) put before it too. It loads
// its module as soon as it starts, so that a worker the page starts ahead of
// time is ready when Run is pressed; each worker serves one slice of one
// run: the series the page hands it.
"use strict";

let lastReport = 0;

// A module that cannot load or a run that throws would otherwise leave the
// page waiting: promise rejections in a worker reach no error event.
function failed(error) {
  self.postMessage({ type: "failed", message: String(error?.message ?? error) });
}

const createModule = self.createLinkagePowerModule || self.createLinkageModule;
const ready = createModule({
  instantiateWasm(imports, receive) {
    linkageInstantiate(linkageWasm, imports).then((result) => receive(result.instance, result.module), failed);
    return {};
  },
  onPowerProgress(done, total) {
    const now = Date.now();
    if (now - lastReport < 50 && done < total) return;
    lastReport = now;
    self.postMessage({ type: "progress", done, total });
  },
});
ready.catch(failed);

self.onmessage = (message) => {
  const { theta, separator, pedigrees, firstSeries, series } = message.data;
  ready.then((module) => {
    lastReport = Date.now();
    const reply = takeJson(module, withText(module, theta, (text, bytes) =>
      module._power_run(text, bytes, separator.charCodeAt(0), pedigrees, firstSeries, series)));
    self.postMessage({ type: "done", reply });
  }).catch(failed);
};
