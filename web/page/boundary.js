// The page's one way into the WebAssembly module: only this file calls the
// module's exports, moves texts in and out of its memory and reads the
// numbers it lays out there. Everything else on the page gets plain values
// (texts, parsed replies, arrays copied out) and plain functions.
import { takeJson, takeText, withText } from "./wasm_text.js";

/**
 * The history's chart series laid out at `at` (in doubles) of `heap`: the
 * RF points r and chi-square points c, then five RF series of r points and
 * two chi-square series of c points. Copied out, since the module reuses
 * its memory on the next call; NaN, a gap, becomes null where the chart
 * can have gaps (theta, hidden in an exercise, and the critical value).
 */
export function decodeChartSeries(heap, at) {
  const rfPoints = heap[at];
  const chiPoints = heap[at + 1];
  const take = (from, count) => heap.slice(from, from + count);
  // Most series have no gap and stay the plain copy, which costs a fraction
  // of an array of numbers.
  const gaps = (values) => {
    if (!values.some(Number.isNaN)) return values;
    const shown = new Array(values.length);
    for (let n = 0; n < values.length; ++n) shown[n] = Number.isNaN(values[n]) ? null : values[n];
    return shown;
  };
  const rf = [0, 1, 2, 3, 4].map((k) => take(at + 2 + k * rfPoints, rfPoints));
  rf[2] = gaps(rf[2]);
  const chiAt = at + 2 + 5 * rfPoints;
  return { rf, chi: [take(chiAt, chiPoints), gaps(take(chiAt + chiPoints, chiPoints))] };
}

/**
 * The LOD chart's arrays laid out at `at` (in doubles) of `heap`: their
 * length n, then theta, LOD, support interval and maximum, n each; every
 * series but theta has null where it has no point.
 */
export function decodeLodSeries(heap, at) {
  const n = heap[at];
  const take = (k, gaps) => Array.from(heap.subarray(at + 1 + k * n, at + 1 + (k + 1) * n),
    (v) => (gaps && Number.isNaN(v) ? null : v));
  return [take(0, false), take(1, true), take(2, true), take(3, true)];
}

/**
 * Calls `use(pointers)` with each array of numbers of `arrays` copied into
 * the module's memory as doubles, and frees them again; returns what `use`
 * returns. Throws a RangeError where the memory runs out.
 */
function withNumbers(module, arrays, use) {
  const total = arrays.reduce((sum, numbers) => sum + numbers.length, 0);
  const pointer = module._malloc(Math.max(1, total) * 8);
  if (pointer === 0) throw new RangeError(`no memory left for ${total} numbers`);
  try {
    // The view is taken after malloc, which may have grown the memory.
    const memory = new Float64Array(module.HEAPF64.buffer, pointer, total);
    const pointers = [];
    let at = 0;
    for (const numbers of arrays) {
      memory.set(numbers, at);
      pointers.push(pointer + 8 * at);
      at += numbers.length;
    }
    return use(pointers);
  } finally {
    module._free(pointer);
  }
}

/**
 * Opens the page's program in `module`: the decimal separator that the
 * browser's decimal point `localePoint` gives, and the one page that
 * program keeps. Returns the separator and what the page may ask of it.
 */
export function openBoundary(module, localePoint) {
  const separator = String.fromCharCode(withText(module, localePoint, (point, bytes) =>
    module._page_decimal_separator(point, bytes)));
  const page = module._page_new(separator.charCodeAt(0));
  /** A JSON reply of `exported(page, text, bytes, ...rest)`. */
  const withTextJson = (exported, text, ...rest) =>
    takeJson(module, withText(module, text, (pointer, bytes) => exported(page, pointer, bytes, ...rest)));

  return {
    separator,
    /** Simulate with `theta` as typed: the press's reply (DemoPage::Press). */
    press: (theta, clearValues) => withTextJson(module._page_press, theta, clearValues ? 1 : 0),
    /** The history's series as the charts show them (decodeChartSeries). */
    chartSeries: () => decodeChartSeries(module.HEAPF64, module._page_chart_series(page) / 8),
    /** The diagram's sentences and which individuals the cover leaves in view. */
    diagramText: (coverShown) => takeJson(module, module._page_diagram_text(page, coverShown ? 1 : 0)),
    /** The LOD curve's texts (its table with them when `withTable`). */
    lod: (withTable) => takeJson(module, module._page_lod(page, withTable ? 1 : 0)),
    /** The LOD chart's arrays (decodeLodSeries). */
    lodSeries: () => decodeLodSeries(module.HEAPF64, module._page_lod_series(page) / 8),
    /** The history table's latest `rows` rows. */
    historyTable: (rows) => takeJson(module, module._page_history_table(page, rows)),
    /** How many presses the history holds. */
    presses: () => module._page_presses(page),
    /** `count` rows of the history's CSV from row `first`; null when memory ran out. */
    historyCsv(first, count) {
      const pointer = module._page_history_csv(page, first, count);
      return pointer === 0 ? null : takeText(module, pointer);
    },
    /** What the page says when the CSV could not be made. */
    csvRefused: () => takeText(module, module._page_csv_refused(page)),
    /**
     * `text` as the error box shows it on lines `width` wide: the program
     * decides where the middle gives way, asking `measure(text)` for the
     * width of each candidate in the box's font.
     */
    elideMiddle(text, width, measure) {
      // The units as they are: a round trip through UTF-8 would mend a lone
      // surrogate the box then shows differently.
      const pointer = module._malloc(Math.max(2, 2 * text.length));
      if (pointer === 0) throw new RangeError("no memory left for a message of " + text.length + " characters");
      const previous = module.onMeasureText;
      module.onMeasureText = measure;
      try {
        const units = new Uint16Array(module.HEAPF64.buffer, pointer, text.length);
        for (let n = 0; n < text.length; ++n) units[n] = text.charCodeAt(n);
        const cut = takeJson(module, module._page_cut_message(pointer, text.length, width));
        return cut.whole ? text : text.slice(0, cut.head) + cut.elision + text.slice(text.length - cut.tail);
      } finally {
        module.onMeasureText = previous;
        module._free(pointer);
      }
    },
    session: {
      fragment: () => takeJson(module, module._page_fragment(page)),
      exerciseLink: (theta, salt) => withTextJson(module._page_exercise_link, theta, salt),
      check: (estimate) => withTextJson(module._page_check, estimate),
      setAncestorsHidden: (hidden) => module._page_set_ancestors_hidden(page, hidden ? 1 : 0),
      replayBegin: (fragment) => withTextJson(module._page_replay_begin, fragment),
      replayContinue: (most) => module._page_replay_continue(page, most),
      replayFinish: () => takeJson(module, module._page_replay_finish(page)),
      replayProgress: () => takeText(module, module._page_replay_progress(page)),
    },
    language: {
      /** The page's texts in the first of `preferences` the program has (which becomes the page's). */
      texts: (preferences) => withTextJson(module._page_texts, preferences.join(",")),
      /** Only the code of the language `preferences` choose. */
      chosen: (preferences) => takeText(module, withText(module, preferences.join(","), (text, bytes) =>
        module._page_language(page, text, bytes))),
      /**
       * How a caption measured by the page is set in its `room` at `px`:
       * {pixels, shown} (window::FitCaption), from its widths at each size
       * (`bySize`) and of its shortened starts (`shortened`).
       */
      fitCaption: (room, px, bySize, shortened) => withNumbers(module, [bySize, shortened], ([sizes, starts]) =>
        takeJson(module, module._page_fit_caption(room, px, sizes, bySize.length, starts, shortened.length))),
    },
    /**
     * The page's power run (PowerRun): start(theta, pedigrees, replicates,
     * workers) gives {slices, status}; slice(ld, linkage) adds one worker's
     * counts and gives {done, status, ld, linkage}; cancel(), fail(detail)
     * and refuse(message) end the run and give its status line; status() the
     * status line in the page's language as it is now. Theta is read with
     * the page's separator. Each throws only where the module's memory runs out.
     */
    power: {
      start: (theta, pedigrees, replicates, workers) =>
        withTextJson(module._page_power_start, theta, separator.charCodeAt(0), pedigrees, replicates, workers),
      slice: (ld, linkage) => withNumbers(module, [ld, linkage], ([ldAt, linkageAt]) =>
        takeJson(module, module._page_power_slice(page, ldAt, ld.length, linkageAt, linkage.length))),
      cancel: () => takeText(module, module._page_power_cancel(page)),
      fail: (detail) => takeText(module, withText(module, detail, (text, bytes) =>
        module._page_power_fail(page, text, bytes))),
      refuse: (message) => takeText(module, withText(module, message, (text, bytes) =>
        module._page_power_refuse(page, text, bytes))),
      status: () => takeText(module, module._page_power_status(page)),
    },
  };
}
