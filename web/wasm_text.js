// Strings into and out of the WebAssembly module: the page's module and the
// power worker's pass theta texts in and take JSON and CSV replies out this
// way. Each function uses only its arguments, so that the power worker can
// carry them as source text (see power.js).

/**
 * Copies `text` into the module's memory as UTF-8, calls `use(pointer,
 * bytes)` with it and frees it again; returns what `use` returns.
 */
export function withText(module, text, use) {
  const bytes = module.lengthBytesUTF8(text);
  const pointer = module._malloc(bytes + 1);
  try {
    module.stringToUTF8(text, pointer, bytes + 1);
    return use(pointer, bytes);
  } finally {
    module._free(pointer);
  }
}

/** The text of a reply that an export allocated with malloc(); frees it. */
export function takeText(module, pointer) {
  const text = module.UTF8ToString(pointer);
  module._free(pointer);
  return text;
}

/** A JSON reply that an export allocated with malloc(), parsed; frees it. */
export function takeJson(module, pointer) {
  const text = module.UTF8ToString(pointer);
  module._free(pointer);
  return JSON.parse(text);
}
