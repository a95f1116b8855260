// What the page saves: the history as CSV and the pedigree as SVG or PNG,
// each as a download made in the browser.
import { pedigreePng, pedigreeSvg } from "pedigree-picture";

const $ = (id) => document.getElementById(id);

/** Saves `blob` as a download named `name`. */
function saveFile(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

/**
 * "Download history as CSV": the pooled history as the program writes it,
 * `history.presses()` rows read by `history.csv(first, count)` (null when
 * the module's memory ran out, which `refused()` then says).
 */
export function connectCsv(history, refused) {
  // A part at a time: ten million presses make a gigabyte of CSV, more than
  // the module's memory could hold beside the history; the blob keeps the
  // parts outside it.
  const kCsvRows = 65536;
  $("downloadCsv").addEventListener("click", () => {
    const parts = [];
    const presses = history.presses();
    for (let first = 0; first === 0 || first < presses; first += kCsvRows) {
      const part = history.csv(first, kCsvRows);
      if (part === null) {
        refused();
        return;
      }
      parts.push(part);
    }
    saveFile(new Blob(parts, { type: "text/csv" }), "linkage-history.csv");
  });
}

/**
 * "Save pedigree as SVG" and "as PNG": the diagram as it is shown now,
 * titled and named by `texts()`, the texts in the page's language.
 */
export function connectPicture(description, texts) {
  const { pictureRect, faceColour } = description;
  const svg = () => pedigreeSvg(pictureRect, faceColour, texts().diagramName);
  $("savePedigreeSvg").addEventListener("click", () => {
    saveFile(new Blob([svg()], { type: "image/svg+xml" }), texts().pedigreeFileStem + ".svg");
  });
  $("savePedigreePng").addEventListener("click", async () => {
    saveFile(await pedigreePng(svg(), pictureRect.width, pictureRect.height), texts().pedigreeFileStem + ".png");
  });
  $("savePedigreeSvg").disabled = false;
  $("savePedigreePng").disabled = false;
  return svg;
}
