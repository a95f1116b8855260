// The diagram for assistive technology, and the live region that says what
// each press did.

const $ = (id) => document.getElementById(id);

/** How long after the last press the individuals not reached are renamed, in ms. */
const kRenameDelay = 2000;

/**
 * The diagram for assistive technology: an element per individual over her
 * glyph block, named by the program's sentence for her, in the one Tab stop
 * of the diagram (#pedigree). The arrows move between generations (up to
 * the mother, down to the first daughter) and along a generation, Home to
 * the founder; the individual reached is the tree's active descendant, so
 * a screen reader reads her as she is reached. Only those the cover leaves
 * in view are there. Each individual's place and relations are the
 * `description`'s; `diagramText(coverShown)` gives the program's sentences
 * and who is in view; `isCovered()` whether the cover shows. Returns
 * describe({ pressed }), which renames them after a change.
 */
export function accessibleDiagram(description, diagramText, isCovered) {
  const tree = $("pedigree");
  const people = description.individuals;
  const size = `${description.blockSize}px`;
  const items = people.map(({ g, left, top, sister, sisters }, k) => {
    const item = document.createElement("div");
    item.id = `individual${k}`;
    item.className = "individual";
    item.setAttribute("role", "treeitem");
    item.setAttribute("aria-level", String(g + 1));
    item.setAttribute("aria-setsize", String(sisters));
    item.setAttribute("aria-posinset", String(sister));
    Object.assign(item.style, { left: `${left}px`, top: `${top}px`, width: size, height: size });
    tree.append(item);
    return item;
  });
  const summary = $("pedigreeSummary");
  let exposed = "";
  let active = 0;

  // The sentences the individuals are to read. A press changes most of
  // them; renaming all 63 at once raises some 90 accessibility events, and
  // a screen reader's flood guard then drops the live region's news of the
  // press. So a press renames the one the keyboard reached at once and the
  // rest once the page has been quiet a moment, after the announcement.
  let sentences = [];
  let renameLater = 0;
  const rename = (k) => {
    if (items[k].getAttribute("aria-label") !== sentences[k]) items[k].setAttribute("aria-label", sentences[k]);
  };
  const renameAll = () => {
    clearTimeout(renameLater);
    renameLater = 0;
    sentences.forEach((_, k) => rename(k));
  };

  const activate = (k) => {
    items[active].classList.remove("active");
    active = k;
    rename(k);
    items[k].classList.add("active");
    tree.setAttribute("aria-activedescendant", items[k].id);
  };

  const describe = ({ pressed = false } = {}) => {
    const text = diagramText(isCovered());
    sentences = text.individuals;
    // Only what changed, as for the glyphs: each attribute set costs the
    // browser a restyle.
    text.exposed.split("").forEach((shown, k) => {
      if (items[k].hidden !== (shown !== "1")) items[k].hidden = shown !== "1";
    });
    exposed = text.exposed;
    if (summary.textContent !== text.summary) summary.textContent = text.summary;
    if (exposed[active] !== "1") activate(exposed.indexOf("1"));
    if (!pressed) {
      renameAll();
      return;
    }
    rename(active);
    clearTimeout(renameLater);
    renameLater = setTimeout(renameAll, kRenameDelay);
  };

  tree.addEventListener("keydown", (event) => {
    const { mother, daughter, before, after } = people[active];
    const target = { ArrowUp: mother, ArrowDown: daughter, ArrowLeft: before, ArrowRight: after,
                     Home: exposed.indexOf("1") }[event.key];
    if (target === undefined) return;
    event.preventDefault();
    if (target >= 0 && exposed[target] === "1") activate(target);
  });
  document.addEventListener("linkage-language", () => describe());
  describe();
  activate(exposed.indexOf("1"));
  return describe;
}

/**
 * The page's live region; returns announce(text), which says a press's
 * news. Presses take turns among a few paragraphs: a screen reader that
 * finds newer text put into the same paragraph before it has spoken the
 * older takes the older for stale and drops it, so quick presses went
 * unheard. The one paragraph with text is the latest press.
 */
export function announcer() {
  const announcement = $("announcement");
  const paragraphs = Array.from({ length: 4 }, () => announcement.appendChild(document.createElement("p")));
  let turn = 0;
  return (text) => {
    if (text !== "") turn = (turn + 1) % paragraphs.length;
    paragraphs.forEach((paragraph, n) => {
      const shown = n === turn ? text : "";
      if (paragraph.textContent !== shown) paragraph.textContent = shown;
    });
  };
}
