// "How many pedigrees?": runs the power computation of the C++ program in a
// Web Worker made from the page's own module, so the page stays responsive.
"use strict";

window.LinkagePower = (function () {
  const $ = (id) => document.getElementById(id);
  let worker = null;
  let source = null;

  function workerSource() {
    if (!source) {
      const code = $("linkage-module").textContent + "\n" + $("power-worker").textContent;
      source = URL.createObjectURL(new Blob([code], { type: "text/javascript" }));
    }
    return source;
  }

  function finish(status) {
    $("powerRun").disabled = false;
    $("powerCancel").disabled = true;
    $("powerStatus").textContent = status;
  }

  function attach(separator) {
    $("powerForm").addEventListener("submit", (event) => {
      event.preventDefault();
      if (worker) return;
      const pedigrees = Number($("powerN").value);
      const replicates = Number($("powerR").value);
      if (!Number.isInteger(pedigrees) || pedigrees < 1 || !Number.isInteger(replicates) || replicates < 1) {
        finish("N and R must be whole numbers of at least 1.");
        return;
      }
      $("powerRun").disabled = true;
      $("powerCancel").disabled = false;
      $("powerProgress").value = 0;
      $("powerStatus").textContent = "Running…";
      const started = performance.now();
      worker = new Worker(workerSource());
      worker.onmessage = (message) => {
        const data = message.data;
        if (data.type === "progress") {
          $("powerProgress").value = data.total > 0 ? data.done / data.total : 0;
          return;
        }
        worker.terminate();
        worker = null;
        if (data.reply.error) {
          finish(data.reply.error);
          return;
        }
        $("powerProgress").value = 1;
        api.chart = window.LinkageCharts.power($("powerChart"), data.reply);
        document.body.dataset.powerMs = String(performance.now() - started);
        finish(`Done: ${replicates} classes of up to ${pedigrees} pedigrees.`);
      };
      worker.onerror = (error) => {
        worker.terminate();
        worker = null;
        finish("The power run failed: " + error.message);
      };
      worker.postMessage({ theta: $("powerTheta").value, separator, pedigrees, replicates });
    });
    $("powerCancel").addEventListener("click", () => {
      if (!worker) return;
      worker.terminate();
      worker = null;
      finish("Cancelled.");
    });
  }

  const api = { attach, chart: null };
  return api;
})();
