// What the power form and the language chooser may ask of the page's
// module, as plain functions of plain values: only these call its exports
// and touch its memory, so the form and the chooser never do.
import { takeJson, takeText, withText } from "wasm-text";

/**
 * Calls `use(pointers)` with each array of numbers of `arrays` copied into
 * the module's memory as doubles, and frees them again; returns what `use`
 * returns.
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
 * The page's texts and language in the module: texts(preferences) the
 * page's texts in the language the list of `preferences` chooses (which
 * becomes the page's), chosen(preferences) only that language's code,
 * fitCaption(room, px, bySize, shortened) how a caption measured by the page
 * is set in its room, {pixels, shown} (window::FitCaption).
 */
export function languageCalls(module, page) {
  return {
    texts: (preferences) => takeJson(module, withText(module, preferences.join(","), (text, bytes) =>
      module._page_texts(page, text, bytes))),
    chosen: (preferences) => takeText(module, withText(module, preferences.join(","), (text, bytes) =>
      module._page_language(page, text, bytes))),
    fitCaption: (room, px, bySize, shortened) => withNumbers(module, [bySize, shortened], ([sizes, starts]) =>
      takeJson(module, module._page_fit_caption(room, px, sizes, bySize.length, starts, shortened.length))),
  };
}

/**
 * The page's power run (PowerRun) in the module: start(theta, pedigrees,
 * replicates, workers) gives {slices, status}; slice(ld, linkage) adds one
 * worker's counts and gives {done, status, ld, linkage}; cancel(),
 * fail(detail) and refuse(message) end the run and give its status line;
 * status() the status line in the page's language as it is now. Theta is
 * read with `separator`. Each throws only where the module's memory runs out.
 */
export function powerCalls(module, page, separator) {
  const said = (pointer) => takeText(module, pointer);
  return {
    start: (theta, pedigrees, replicates, workers) => takeJson(module, withText(module, theta, (text, bytes) =>
      module._page_power_start(page, text, bytes, separator.charCodeAt(0), pedigrees, replicates, workers))),
    slice: (ld, linkage) => withNumbers(module, [ld, linkage], ([ldAt, linkageAt]) =>
      takeJson(module, module._page_power_slice(page, ldAt, ld.length, linkageAt, linkage.length))),
    cancel: () => said(module._page_power_cancel(page)),
    fail: (detail) => said(withText(module, detail, (text, bytes) => module._page_power_fail(page, text, bytes))),
    refuse: (message) => said(withText(module, message, (text, bytes) =>
      module._page_power_refuse(page, text, bytes))),
    status: () => said(module._page_power_status(page)),
  };
}
