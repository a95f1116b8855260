// Puts the web edition into one HTML file: the modules (their WebAssembly
// gzip-compressed, which halves the file), the chart library, the page's scripts and styles and the icon,
// all inline, so that the file opens from a disk with no server and asks the
// network for nothing. The windows' markup is written here from the window
// description that PAGE_PARTS (linkage-page-parts, a .js file run by node
// or a native program) prints, which also goes beside the page as
// window-description.json for the browser tests.
//
//   node web/generators/assemble.mjs MODULE_JS POWER_MODULE_JS PAGE_PARTS OUT_HTML
//
// Each MODULE_JS has its .wasm beside it.
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";
import { buildSync } from "esbuild";
import { escapeHtml, windowMarkup } from "./window_markup.mjs";

const here = dirname(fileURLToPath(import.meta.url));
// The shipped page's own files, and the npm packages of web/.
const pageDir = join(here, "..", "page");
const webDir = join(here, "..");
const [moduleJs, powerModuleJs, pageParts, outHtml] = process.argv.slice(2);
if (!moduleJs || !powerModuleJs || !pageParts || !outHtml) {
  console.error("usage: node web/generators/assemble.mjs MODULE_JS POWER_MODULE_JS PAGE_PARTS OUT_HTML");
  process.exit(2);
}

const read = (path) => readFileSync(path, "utf8");
/** A module's WebAssembly, gzip-compressed, as base64 text. */
const wasmText = (js) => gzipSync(readFileSync(js.replace(/\.js$/, ".wasm")), { level: 9 }).toString("base64");
const uplot = join(webDir, "node_modules", "uplot", "dist");

/** Inline script text may not close its element early. */
function scriptText(text, name) {
  if (/<\/script/i.test(text)) {
    text = text.replace(/<\/script/gi, "<\\/script");
    if (/<\/script/i.test(text)) throw new Error(`${name} cannot be inlined`);
  }
  return text;
}

// The diagram, the legend, the instructions and every control as the C++
// program describes them, drawn into the file so that the page shows them
// before its module runs.
const partsJson = pageParts.endsWith(".js")
  ? execFileSync(process.execPath, [pageParts], { encoding: "utf8" })
  : execFileSync(pageParts, { encoding: "utf8" });
const parts = JSON.parse(partsJson);
writeFileSync(join(dirname(outHtml), "window-description.json"), JSON.stringify(parts.description, null, 1) + "\n");

// The page's script is an ES module that imports the others by name; esbuild
// joins them into its one script here, since a page opened from a disk may
// load nothing else and fetching them would delay its start. Nothing is
// minified or lowered: the browser runs the modules' own code.
const modules = {
  "charts": "charts.js", "language": "language.js", "power": "power.js", "session": "session.js", "wasm-text": "wasm_text.js", "lod": "lod.js",
  "wasm-instantiate": "wasm_instantiate.js",
  "pedigree-picture": "pedigree_picture.js", "presentation": "presentation.js",
};
/** The script `entry` (or `stdin`'s) with what it imports, as one script of `format`. */
const bundle = (format, entry, stdin) => buildSync({
  ...(stdin ? { stdin: { contents: stdin, resolveDir: pageDir } } : { entryPoints: [join(pageDir, entry)] }),
  absWorkingDir: pageDir,
  alias: Object.fromEntries(Object.entries(modules).map(([name, file]) => [name, "./" + file])),
  bundle: true,
  format,
  charset: "utf8",
  write: false,
  logLevel: "error",
}).outputFiles[0].text;
const pageScript = bundle("esm", "page.js");
// The power worker is a classic script of its own, started from its text;
// the head's script starts the page's module with the same function.
const workerScript = bundle("iife", "power_worker.js");
const instantiateScript = bundle("iife", null,
  'import { linkageInstantiate } from "wasm-instantiate"; globalThis.linkageInstantiate = linkageInstantiate;');

/**
 * The chart library as a classic script that defines uPlot, reading the
 * browser's language through a stand-in navigator: the library makes an
 * Intl.NumberFormat of navigator.language as it loads, and a language Intl
 * refuses (WebKit reports "C" under LANG=C.UTF-8) would stop it loading and
 * leave every chart undrawn. Such a language gives way to "en-US", whose "."
 * the page falls back on too.
 */
function uplotWithUsableLanguage() {
  return `var uPlot = (function (navigator) {
${read(join(uplot, "uPlot.iife.min.js"))}
return uPlot;
})({ language: (function (tag) {
  try {
    return Intl.getCanonicalLocales(tag)[0] || "en-US";
  } catch (error) {
    return "en-US";
  }
})(self.navigator.language) });
`;
}

const fills = {
  ...windowMarkup(parts),
  // The session link's and the exercise's texts, as markup-safe text.
  ...Object.fromEntries(Object.entries(parts.sessionTexts).map(([key, text]) =>
    ["SESSION_" + key.replace(/[A-Z]/g, (c) => "_" + c).toUpperCase(), escapeHtml(text)])),
  ICON: "data:image/svg+xml;base64," +
    readFileSync(join(webDir, "..", "packaging", "org.linkagedemo.LinkageDemo.svg")).toString("base64"),
  UPLOT_CSS: read(join(uplot, "uPlot.min.css")),
  PAGE_CSS: read(join(pageDir, "page.css")),
  MODULE_JS: scriptText(read(moduleJs), "the module"),
  POWER_MODULE_JS: scriptText(read(powerModuleJs), "the power module"),
  MODULE_WASM: wasmText(moduleJs),
  POWER_MODULE_WASM: wasmText(powerModuleJs),
  WORKER_JS: scriptText(workerScript, "the worker"),
  INSTANTIATE_JS: scriptText(instantiateScript, "the module's start"),
  // The MIT licence asks for its notice in every copy, this one included.
  UPLOT_JS: scriptText(`/*!\n${read(join(uplot, "..", "LICENSE"))}\n*/\n` + uplotWithUsableLanguage(), "uPlot"),
  PAGE_DESCRIPTION: scriptText(JSON.stringify(parts.page), "the page's description"),
  PAGE_JS: scriptText(pageScript, "the page"),
};

/**
 * `template` with the page's own texts in English put in their elements:
 * each {id, attribute, text} of PageTexts' "page" list sets the attribute
 * of the element with that id, or, without an attribute, its text, which
 * the template leaves empty. Throws where the template lacks the element,
 * already has the attribute, or has text in it: the template holds
 * structure, the texts are the program's.
 */
function withPageTexts(template, texts) {
  for (const { id, attribute, text } of texts) {
    const at = template.indexOf(` id="${id}"`);
    if (at < 0 || template.indexOf(` id="${id}"`, at + 1) >= 0) throw new Error(`page.html has no one element ${id}`);
    const tagEnd = template.indexOf(">", at);
    if (attribute) {
      if (template.slice(template.lastIndexOf("<", at), tagEnd).includes(` ${attribute}=`)) {
        throw new Error(`page.html writes ${id}'s ${attribute} itself`);
      }
      template = template.slice(0, tagEnd) + ` ${attribute}="${escapeHtml(text)}"` + template.slice(tagEnd);
    } else {
      if (!template.startsWith("</", tagEnd + 1)) throw new Error(`page.html writes ${id}'s text itself`);
      template = template.slice(0, tagEnd + 1) + escapeHtml(text) + template.slice(tagEnd + 1);
    }
  }
  return template;
}

// The page's texts, then one pass over the template for its markers: text
// filled in for a marker is never searched for markers.
const template = withPageTexts(read(join(pageDir, "page.html")), parts.page.english.page);
const used = new Set();
const html = template.replace(/@([A-Z0-9_]+)@/g, (marker, name) => {
  if (!(name in fills)) throw new Error(`nothing fills ${marker} in page.html`);
  used.add(name);
  return fills[name];
});
for (const name of Object.keys(fills)) {
  if (!used.has(name)) throw new Error(`page.html has no @${name}@`);
}
// The template places nothing itself: every control stands where the
// description puts it.
if (/style="[^"]*(left|top):/.test(template)) throw new Error("page.html places a control by hand");
writeFileSync(outHtml, html);
console.log(`${outHtml}: ${Buffer.byteLength(html)} bytes`);
