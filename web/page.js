// The page's script: it draws what the C++ program replies and forwards the
// user's input to it. No result is computed here.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);

  /**
   * The browser locale's decimal separator; "." unless it is one ASCII
   * character. The browser's language list comes first: headless and some
   * embedded browsers leave Intl's default locale at en-US whatever the user
   * chose.
   */
  function decimalSeparator() {
    const languages = navigator.languages && navigator.languages.length ? [...navigator.languages] : undefined;
    const part = new Intl.NumberFormat(languages).formatToParts(0.5).find((p) => p.type === "decimal");
    const c = part ? part.value : ".";
    return c.length === 1 && c.charCodeAt(0) < 0x80 ? c : ".";
  }

  /** Calls an export that returns a malloc'ed JSON text, parses and frees it. */
  function replyOf(module, pointer) {
    const text = module.UTF8ToString(pointer);
    module._free(pointer);
    return JSON.parse(text);
  }

  /** Copies a JavaScript string into the module as UTF-8; returns [pointer, bytes]. */
  function toModule(module, text) {
    const bytes = module.lengthBytesUTF8(text);
    const pointer = module._malloc(bytes + 1);
    module.stringToUTF8(text, pointer, bytes + 1);
    return [pointer, bytes];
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

  function showError(text) {
    $("ErrorText").textContent = text;
    const box = $("ErrorBox");
    if (!box.open) box.showModal();
    $("ErrorOK").focus();
  }

  function start(module) {
    const description = replyOf(module, module._page_description());
    const separator = decimalSeparator();
    const page = module._page_new(separator.charCodeAt(0));

    const glyphs = description.glyphs.map((id) => $(id));
    const rings = description.rings.map((id) => $(id));
    const cover = $("hideped");
    const upper = description.alleleColour.upper;
    const lower = description.alleleColour.lower;

    const textTargets = [
      (t) => { $("rbox").value = t; },
      (t) => { $("nrbox").value = t; },
      (t) => { $("RF").textContent = t; },
      (t) => { $("DaMab").value = t; },
      (t) => { $("DaMbb").value = t; },
      (t) => { $("DbMab").value = t; },
      (t) => { $("DbMbb").value = t; },
      (t) => { $("rsq").textContent = t; },
    ];

    // The charts are made once the window can be used, or at the first press.
    let charts = null;
    const chartsNow = () => charts ?? (charts = window.LinkageCharts.create(description.chiSquareCritical));
    setTimeout(chartsNow, 0);

    // What the diagram shows: one character per glyph ("1" upper-case) and per
    // ring ("1" shown), as the replies give them; unknown before the first press.
    let shownAlleles = "";
    let shownRings = "";

    function simulate() {
      const [theta, bytes] = toModule(module, $("thetabox").value);
      const reply = replyOf(module, module._page_press(page, theta, bytes, $("clval").checked ? 1 : 0));
      module._free(theta);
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
      reply.texts.forEach((text, n) => textTargets[n](text));
      if (reply.history) {
        chartsNow().add(reply.history);
        $("downloadCsv").disabled = false;
      }
      if (reply.error) showError(reply.error);
    }

    function toggleCover() {
      const shown = cover.getAttribute("visibility") === "hidden";
      cover.setAttribute("visibility", shown ? "visible" : "hidden");
      $("Button2").textContent = shown ? description.coverCaption.shown : description.coverCaption.hidden;
    }

    function showInstructions() {
      const form2 = $("Form2");
      const first = form2.hidden && !form2.dataset.shown;
      form2.hidden = false;
      form2.dataset.shown = "1";
      if (first) $("Form2_Memo1").scrollTop = 0;
      $("Form2_Button1").focus();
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

    function hideInstructions() {
      $("Form2").hidden = true;
      $("Button3").focus();
    }

    function downloadCsv() {
      const pointer = module._page_history_csv(page);
      const csv = module.UTF8ToString(pointer);
      module._free(pointer);
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([csv], { type: "text/csv" }));
      link.download = "linkage-history.csv";
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    }

    $("Button1").addEventListener("click", simulate);
    $("Button2").addEventListener("click", toggleCover);
    $("Button3").addEventListener("click", showInstructions);
    $("Form2_Button1").addEventListener("click", hideInstructions);
    $("Form2_CloseBox").addEventListener("click", hideInstructions);
    dragByTitleBar($("Form2"), $("Form2").querySelector(".titlebar"));
    $("Form2").addEventListener("keydown", (event) => {
      if (event.key === "Escape") hideInstructions();
    });
    $("ErrorOK").addEventListener("click", () => $("ErrorBox").close());
    // Like a message box's default button, Enter closes it wherever the focus
    // went (Escape already does).
    // A click on the window behind the dialog leaves the focus on its button.
    $("ErrorBox").addEventListener("mousedown", (event) => {
      if (event.target === $("ErrorBox")) event.preventDefault();
    });
    $("ErrorBox").addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        $("ErrorBox").close();
      }
    });
    $("downloadCsv").addEventListener("click", downloadCsv);
    window.LinkagePower.attach(separator);

    $("Button1").disabled = false;
    document.body.dataset.ready = String(performance.now());
    document.dispatchEvent(new Event("linkage-ready"));
  }

  fitStage();
  window.addEventListener("resize", fitStage);
  createLinkageModule().then(start, (error) => showError(String(error)));
})();
