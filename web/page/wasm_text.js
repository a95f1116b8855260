// Strings into and out of the WebAssembly module: the page's module and the
// power worker's pass theta texts in and take JSON and CSV replies out this
// way. Each function uses only its arguments, so that the power worker can
// carry them as source text (see power.js).

/**
 * Copies `text` into the module's memory as UTF-8, calls `use(pointer,
 * bytes)` with it and frees it again; returns what `use` returns.
 */
export function withText(module, text, use) {
  // The browser's encoder writes megabytes straight into the module's memory
  // in milliseconds, where the module's own copy goes a character at a time,
  // twice. No UTF-16 unit takes more than three bytes. A lone surrogate it
  // would write differently, so such a text still takes the module's way.
  if (typeof TextEncoder === "function" && typeof text.isWellFormed === "function" && text.isWellFormed()) {
    const room = text.length * 3 + 1;
    const pointer = module._malloc(room);
    if (pointer === 0) throw new RangeError("no memory left for a text of " + text.length + " characters");
    try {
      // The memory's view is taken after malloc, which may have grown it.
      const memory = new Uint8Array(module.HEAPF64.buffer, pointer, room);
      const { written } = new TextEncoder().encodeInto(text, memory);
      memory[written] = 0;
      return use(pointer, written);
    } finally {
      module._free(pointer);
    }
  }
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
