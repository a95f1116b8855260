// Puts the web edition into one HTML file: the module (with its WebAssembly
// inside), the chart library, the page's scripts and styles and the icon,
// all inline, so that the file opens from a disk with no server and asks the
// network for nothing.
//
//   node web/assemble.mjs MODULE_JS POWER_MODULE_JS OUT_HTML
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve as resolvePath } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const [moduleJs, powerModuleJs, outHtml] = process.argv.slice(2);
if (!moduleJs || !powerModuleJs || !outHtml) {
  console.error("usage: node web/assemble.mjs MODULE_JS POWER_MODULE_JS OUT_HTML");
  process.exit(2);
}

const read = (path) => readFileSync(path, "utf8");
const uplot = join(here, "node_modules", "uplot", "dist");

/** Inline script text may not close its element early. */
function scriptText(text, name) {
  if (/<\/script/i.test(text)) {
    text = text.replace(/<\/script/gi, "<\\/script");
    if (/<\/script/i.test(text)) throw new Error(`${name} cannot be inlined`);
  }
  return text;
}

/** Text as HTML element content. */
const escapeHtml = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

// The diagram, the legend and the instructions as the C++ program describes
// them, drawn into the file so that the page shows them before its module runs.
const createLinkageModule = createRequire(import.meta.url)(resolvePath(moduleJs));
const module = await createLinkageModule();
const pointer = module._page_markup();
const markup = JSON.parse(module.UTF8ToString(pointer));
module._free(pointer);

const parts = {
  DIAGRAM_SVG: markup.bevel + markup.diagram,
  LEGEND_SVG: markup.legend,
  INSTRUCTIONS: escapeHtml(markup.instructions.join("\n")),
  ICON: "data:image/svg+xml;base64," +
    readFileSync(join(here, "..", "packaging", "org.linkagedemo.LinkageDemo.svg")).toString("base64"),
  UPLOT_CSS: read(join(uplot, "uPlot.min.css")),
  PAGE_CSS: read(join(here, "page.css")),
  MODULE_JS: scriptText(read(moduleJs), "the module"),
  POWER_MODULE_JS: scriptText(read(powerModuleJs), "the power module"),
  WORKER_JS: scriptText(read(join(here, "power_worker.js")), "the worker"),
  // The MIT licence asks for its notice in every copy, this one included.
  UPLOT_JS: scriptText(`/*!\n${read(join(uplot, "..", "LICENSE"))}\n*/\n` + read(join(uplot, "uPlot.iife.min.js")), "uPlot"),
  CHARTS_JS: scriptText(read(join(here, "charts.js")), "the charts"),
  POWER_JS: scriptText(read(join(here, "power.js")), "the power run"),
  PAGE_JS: scriptText(read(join(here, "page.js")), "the page"),
};

let html = read(join(here, "page.html"));
for (const [name, text] of Object.entries(parts)) {
  const marker = `@${name}@`;
  if (!html.includes(marker)) throw new Error(`page.html has no ${marker}`);
  html = html.replace(marker, () => text);
}
writeFileSync(outHtml, html);
console.log(`${outHtml}: ${Buffer.byteLength(html)} bytes`);
