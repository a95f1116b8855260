// The power worker: the page's module, run off the page's thread.
"use strict";

self.onmessage = (message) => {
  const { theta, separator, pedigrees, replicates } = message.data;
  let lastReport = 0;
  createLinkageModule({
    onPowerProgress(done, total) {
      const now = Date.now();
      if (now - lastReport < 50 && done < total) return;
      lastReport = now;
      self.postMessage({ type: "progress", done, total });
    },
  }).then((module) => {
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
