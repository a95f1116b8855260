// The pedigree as a picture for a worksheet: the diagram as the window shows
// it now (fills, rings and the cover), as a standalone SVG file at the
// diagram's own size, or as a PNG drawn from that SVG. The diagram's markup
// is the program's; only the frame around it is added here.
const kSvg = "http://www.w3.org/2000/svg";
const kXlink = "http://www.w3.org/1999/xlink";

/**
 * The SVG text of the diagram as shown: the part of the panel that
 * `rect` (the program's picture rectangle) names, on the window's face
 * colour as the page shows it now (`face`, the standard one, where the page
 * has none), titled `title`. What the page's style colours (the cover and
 * the bevel, by their classes) is written with the colour shown, so the
 * file looks the same without the page's style.
 */
export function pedigreeSvg(rect, face, title) {
  const diagram = document.getElementById("diagram");
  const cover = diagram.querySelector(".face");
  if (cover) face = getComputedStyle(cover).fill;
  const { left, top, width, height } = rect;
  const picture = document.createElementNS(kSvg, "svg");
  picture.setAttributeNS("http://www.w3.org/2000/xmlns/", "xmlns:xlink", kXlink);
  picture.setAttribute("width", String(width));
  picture.setAttribute("height", String(height));
  picture.setAttribute("viewBox", `${left} ${top} ${width} ${height}`);
  // Every outline and fill is a run of whole pixels: no smoothing.
  picture.setAttribute("shape-rendering", "crispEdges");
  const name = document.createElementNS(kSvg, "title");
  name.textContent = title;
  picture.appendChild(name);
  const ground = document.createElementNS(kSvg, "rect");
  for (const [key, value] of Object.entries({ x: left, y: top, width, height, fill: face })) {
    ground.setAttribute(key, String(value));
  }
  picture.appendChild(ground);
  for (const child of diagram.children) picture.appendChild(child.cloneNode(true));
  const styled = [...diagram.querySelectorAll("[class]")];
  picture.querySelectorAll("[class]").forEach((copy, n) => {
    copy.setAttribute("fill", getComputedStyle(styled[n]).fill);
    copy.removeAttribute("class");
  });
  // Viewers that read only SVG 1.1 place a <use> by xlink:href.
  for (const use of picture.querySelectorAll("use[href]")) use.setAttributeNS(kXlink, "xlink:href", use.getAttribute("href"));
  return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(picture) + "\n";
}

/** The PNG of `svg` at `width` x `height` pixels, as a Blob. */
export async function pedigreePng(svg, width, height) {
  const url = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
  try {
    const image = new Image(width, height);
    image.src = url;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    canvas.getContext("2d").drawImage(image, 0, 0, width, height);
    return await new Promise((resolve, reject) => canvas.toBlob(
      (blob) => (blob ? resolve(blob) : reject(new Error("no PNG"))), "image/png"));
  } finally {
    URL.revokeObjectURL(url);
  }
}
