// The window's diagram and results as a press leaves them: glyph fills,
// ring visibility and the result texts, as the program's replies give them.

const $ = (id) => document.getElementById(id);

/**
 * Returns show(reply), which puts a press's reply on the window, for the
 * glyphs, rings, result controls and allele colours the page's
 * `description` names.
 */
export function diagramView(description) {
  const glyphs = description.glyphs.map((id) => $(id));
  const rings = description.rings.map((id) => $(id));
  const { upper, lower } = description.alleleColour;
  // A text is written only when it changed: every write dirties the
  // element's style, which the charts' drawing then makes the browser
  // recompute within the press.
  const results = description.results.map((id) => {
    const element = $(id);
    return element.tagName === "INPUT" ? (text) => { if (element.value !== text) element.value = text; }
                                       : (text) => { if (element.textContent !== text) element.textContent = text; };
  });

  // What the diagram shows: one character per glyph ("1" upper-case) and per
  // ring ("1" shown), as the replies give them; unknown before the first press.
  let shownAlleles = "";
  let shownRings = "";

  return function show(reply) {
    if (reply.alleles) {
      // Only what changed: each attribute set makes the browser restyle
      // that glyph, the largest part of a press's time.
      for (let n = 0; n < glyphs.length; ++n) {
        if (reply.alleles[n] !== shownAlleles[n]) glyphs[n].setAttribute("fill", reply.alleles[n] === "1" ? upper : lower);
      }
      for (let n = 0; n < rings.length; ++n) {
        if (reply.rings[n] !== shownRings[n]) rings[n].setAttribute("visibility", reply.rings[n] === "1" ? "visible" : "hidden");
      }
      shownAlleles = reply.alleles;
      shownRings = reply.rings;
    }
    reply.texts.forEach((text, n) => results[n](text));
  };
}

/**
 * "Hide ancestors": returns cover(shown), which shows the cover over
 * generations 0 to 4 or takes it away, with the caption that names the
 * next press from `coverCaption` as it stands then (the language may have
 * changed it); and isCovered(), whether the cover shows.
 */
export function coverView(coverCaption) {
  const cover = $("hideped");
  return {
    isCovered: () => cover.getAttribute("visibility") !== "hidden",
    cover(shown) {
      cover.setAttribute("visibility", shown ? "visible" : "hidden");
      $("Button2").textContent = shown ? coverCaption.shown : coverCaption.hidden;
    },
  };
}
