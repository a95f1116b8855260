// How the page and its power worker start a module whose WebAssembly the
// one-file page carries as text.

/**
 * Instantiates WebAssembly given as gzip-compressed base64 text with
 * `imports`; the promise of {instance, module}. Rejects where the browser
 * cannot decompress or compile it. The bytes reach the engine as a stream,
 * which compiles them as they are decompressed. The page's module and
 * the power worker's are started with it.
 */
export function linkageInstantiate(base64, imports) {
  // Decoded natively where the browser can: the loop was about 25 ms of
  // the page's start in a profile on a busy machine.
  let bytes;
  if (typeof Uint8Array.fromBase64 === "function") {
    bytes = Uint8Array.fromBase64(base64);
  } else {
    const text = atob(base64);
    bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  }
  // A stream of its own rather than a Blob's: WebKit cannot read a Blob's
  // stream in a worker started from a blob: address.
  const compressed = () => new ReadableStream({ start(controller) { controller.enqueue(bytes); controller.close(); } });
  const response = () => new Response(compressed().pipeThrough(new DecompressionStream("gzip")),
                                      { headers: { "Content-Type": "application/wasm" } });
  if (typeof WebAssembly.instantiateStreaming !== "function") {
    return response().arrayBuffer().then((buffer) => WebAssembly.instantiate(buffer, imports));
  }
  return WebAssembly.instantiateStreaming(response(), imports)
    .catch(() => response().arrayBuffer().then((buffer) => WebAssembly.instantiate(buffer, imports)));
}
