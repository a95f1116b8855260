// The page's modules joined into one script when the page is built: what the
// import map's modules did, the joined script does, and what it could not
// carry exactly stops the build instead of changing the page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { bundleModules } from "../../web/bundle_modules.mjs";

/** Runs a joined script (an ES module's text) and returns what it left in `out`. */
async function run(script) {
  const out = {};
  globalThis.bundleTestOut = out;
  try {
    await import("data:text/javascript;base64," + Buffer.from(script).toString("base64"));
  } finally {
    delete globalThis.bundleTestOut;
  }
  return out;
}

test("imports and exports keep their names, renamings and order of evaluation", async () => {
  const modules = {
    // Imported by two modules: evaluated once, before either.
    "text": 'globalThis.bundleTestOut.order = ["text"];\nexport const kPoint = ".";\n' +
            "function join(a, b) { return a + kPoint + b; }\nexport { join as joined };\n",
    "count": 'import { joined } from "text";\nglobalThis.bundleTestOut.order.push("count");\n' +
             "export async function later(x) { return joined(x, x); }\nexport class Counter { next() { return 7; } }\n",
    "unused": 'globalThis.bundleTestOut.unused = true;\nexport function never() {}\n',
  };
  const entry = 'import { later, Counter } from "count";\nimport { joined as j, kPoint } from "text";\n' +
                "const $ = globalThis.bundleTestOut;\n$.order.push(\"page\");\n" +
                "$.later = await later(\"2\");\n$.counter = new Counter().next();\n$.joined = j(\"a\", kPoint);\n";
  const out = await run(bundleModules(modules, entry));
  assert.deepEqual(out, { order: ["text", "count", "page"], later: "2.2", counter: 7, joined: "a.." });
});

test("what an import map's module would do differently stops the build", () => {
  const cases = [
    ["a let export, which importers would read live", { m: "export let n = 1;\n" }],
    ["a var export", { m: "export var n = 1;\n" }],
    ["a default export", { m: "export default function f() {}\n" }],
    ["a namespace import", { m: 'import * as all from "n";\nexport const x = 1;\n', n: "export const y = 2;\n" }],
    ["a dynamic import", { m: 'export const x = 1;\nconst later = () => import("n");\n', n: "export const y = 2;\n" }],
    ["a cycle", { m: 'import { y } from "n";\nexport const x = 1;\n', n: 'import { x } from "m";\nexport const y = 2;\n' }],
    ["a module the page does not carry", { m: 'import { y } from "elsewhere";\nexport const x = 1;\n' }],
  ];
  for (const [name, modules] of cases) {
    assert.throws(() => bundleModules(modules, 'import { x } from "m";\n'), Error, name);
  }
  assert.throws(() => bundleModules({}, "export const page = 1;\n"), Error, "the page's script exporting");
});
