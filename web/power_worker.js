// The power worker: the power module or the page's module, whichever the
// page put before this script, run off the page's thread. It loads its module
// as soon as it starts, so that a worker the page starts ahead of time is
// ready when Run is pressed; each worker serves one run.
"use strict";

let lastReport = 0;
const createModule = self.createLinkagePowerModule || self.createLinkageModule;
const ready = createModule({
  onPowerProgress(done, total) {
    const now = Date.now();
    if (now - lastReport < 50 && done < total) return;
    lastReport = now;
    self.postMessage({ type: "progress", done, total });
  },
});

self.onmessage = (message) => {
  const { theta, separator, pedigrees, replicates } = message.data;
  ready.then((module) => {
    lastReport = Date.now();
    const bytes = module.lengthBytesUTF8(theta);
    const text = module._malloc(bytes + 1);
    module.stringToUTF8(theta, text, bytes + 1);
    const pointer = module._power_run(text, bytes, separator.charCodeAt(0), pedigrees, replicates);
    module._free(text);
    const reply = JSON.parse(module.UTF8ToString(pointer));
    module._free(pointer);
    self.postMessage({ type: "done", reply });
  });
};
