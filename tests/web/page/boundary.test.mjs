// The page's boundary to the module, against a stand-in module: numbers
// decoded from its memory as the program lays them out, texts in and out,
// and every allocation freed.
import { test } from "node:test";
import assert from "node:assert/strict";
import { decodeChartSeries, decodeLodSeries, openBoundary } from "../../../web/page/boundary.js";

test("the history's series are copied out of the memory, gaps as null where charts have gaps", () => {
  // At 3: 2 RF points, 3 chi-square points, five RF series, two chi-square series.
  const heap = new Float64Array([9, 9, 9, 2, 3, 0.1, 0.2, 1, 2, NaN, 0.3, 0.4, 0.5, 0.6, 0.7,
                                 NaN, 5, 6, 3.84, NaN, 3.84, 9]);
  const series = decodeChartSeries(heap, 3);
  heap.fill(-1);  // the module reuses its memory at the next call
  assert.deepEqual(series.rf.map((values) => Array.from(values)),
                   [[0.1, 0.2], [1, 2], [null, 0.3], [0.4, 0.5], [0.6, 0.7]]);
  // A gap in the chi-square series itself stays NaN: only the theta and
  // critical-value lines have gaps.
  assert.deepEqual(Array.from(series.chi[0]), [NaN, 5, 6]);
  assert.deepEqual(Array.from(series.chi[1]), [3.84, null, 3.84]);
});

test("the LOD curve's arrays: theta whole, the other series with null for no point", () => {
  const heap = new Float64Array([7, 3, 0, 0.25, 0.5, NaN, 1.5, -2, 0.1, 0.2, NaN, NaN, 1.5, NaN, 8]);
  assert.deepEqual(decodeLodSeries(heap, 1), [[0, 0.25, 0.5], [null, 1.5, -2], [0.1, 0.2, null],
                                              [null, 1.5, null]]);
});

/**
 * A module with the runtime's helpers over real memory, a page whose
 * exports reply as given, and a count of what is still allocated.
 */
function fakeModule(exports) {
  const memory = new ArrayBuffer(1 << 16);
  const bytes = new Uint8Array(memory);
  const live = new Set();
  let next = 8;
  const module = {
    HEAPF64: new Float64Array(memory),
    live,
    _malloc(size) {
      const pointer = next;
      next += Math.ceil((size + 1) / 8) * 8;
      live.add(pointer);
      return pointer;
    },
    _free(pointer) { assert.ok(live.delete(pointer), `freed ${pointer} twice or never allocated`); },
    lengthBytesUTF8: (text) => Buffer.byteLength(text),
    stringToUTF8(text, pointer, room) {
      const encoded = Buffer.from(text).subarray(0, room - 1);
      bytes.set(encoded, pointer);
      bytes[pointer + encoded.length] = 0;
    },
    UTF8ToString(pointer) { return Buffer.from(bytes.subarray(pointer, bytes.indexOf(0, pointer))).toString(); },
    readText: (pointer, length) => Buffer.from(bytes.subarray(pointer, pointer + length)).toString(),
    reply(text) {
      const pointer = module._malloc(Buffer.byteLength(text) + 1);
      module.stringToUTF8(text, pointer, Buffer.byteLength(text) + 1);
      return pointer;
    },
    _page_decimal_separator: () => ",".charCodeAt(0),
    _page_new: () => 16,
  };
  for (const [name, reply] of Object.entries(exports)) module[name] = (...args) => reply(module, ...args);
  return module;
}

test("texts go in and replies come out whole, and the memory is given back", () => {
  const module = fakeModule({
    _page_press: (m, page, theta, bytes, clear) =>
      m.reply(JSON.stringify({ page, theta: m.readText(theta, bytes), clear })),
    _page_history_csv: (m, page, first) => (first === 0 ? m.reply("run,theta\n") : 0),
  });
  const program = openBoundary(module, ",");
  assert.equal(program.separator, ",");
  assert.deepEqual(program.press("0,2 \u{1F9EC}", true), { page: 16, theta: "0,2 \u{1F9EC}", clear: 1 });
  assert.equal(program.historyCsv(0, 10), "run,theta\n");
  assert.equal(program.historyCsv(10, 10), null);
  assert.equal(module.live.size, 0);
});

test("the error box's cut is the program's; the page measures and puts the pieces together", () => {
  const measured = [];
  const module = fakeModule({
    // The program's side: it reads the units as they are and asks the page
    // to measure; here it keeps two units at each end.
    _page_cut_message(m, units, count, width) {
      const text = String.fromCharCode(...new Uint16Array(m.HEAPF64.buffer, units, count));
      measured.push(m.onMeasureText(text), width);
      return m.reply(count > 4 ? '{"head":2,"tail":2,"elision":"..."}' : '{"whole":true}');
    },
  });
  const program = openBoundary(module, ".");
  const measure = (text) => text.length * 10;
  // A lone surrogate reaches the program and comes back as it was.
  assert.equal(program.elideMiddle("ab\uD800cdef", 300, measure), "ab...ef");
  assert.deepEqual(measured, [70, 300]);
  assert.equal(program.elideMiddle("\uDC00abc", 300, measure), "\uDC00abc");
  assert.equal(module.onMeasureText, undefined, "the measure is the module's only during the cut");
  assert.equal(module.live.size, 0);
});
