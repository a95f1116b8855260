// The page in the class's language. The module chooses the language and
// gives every text; this script only puts them in place, measures each
// caption of the window for the module to fit into its room, and offers the
// chooser.
// Switching touches texts only: the pedigree, the results, the history and
// the power form keep their state. English is the page as built and is
// never fitted, so its window stays exactly as designed.
const $ = (id) => document.getElementById(id);
const kEllipsis = "…";

let measuring = null;  // a canvas's context, made at the first measurement

/** The width of `text` in `element`'s font at `pixels` pixels. */
function textWidth(element, text, pixels) {
  measuring ??= document.createElement("canvas").getContext("2d");
  const style = getComputedStyle(element);
  measuring.font = `${style.fontStyle} ${style.fontWeight} ${pixels}px ${style.fontFamily}`;
  return measuring.measureText(text).width;
}

/** Where a control's caption is: its own element, a check box's label, a group's legend. */
function captionElement(control) {
  const element = $(control.id);
  if (!element) return null;
  if (control.kind === "checkBox") return document.querySelector(`label[for="${control.id}"]`);
  if (control.kind === "groupBox") return element.querySelector(":scope > legend");
  return element;
}

/**
 * Puts `text` into `element` within `room` pixels as `fit` (the module's
 * rule) sets it, from the caption's widths in the element's font, the whole
 * text kept as its accessible name and tooltip where it is shortened. In the
 * narrow layout the whole text, as is.
 */
function fitCaption(element, text, { room, px, floor }, fit) {
  // The reflowing layout wraps a caption onto more lines instead: never
  // smaller than its size there, never cut. The fitting is the exact
  // layout's, whose controls keep their designed boxes.
  if (document.documentElement.classList.contains("narrow")) {
    plainCaption(element, text);
    return;
  }
  const bySize = [];
  for (let pixels = px; pixels >= floor; --pixels) bySize.push(textWidth(element, text, pixels));
  const characters = [...text];
  const shortened = characters.map((_, n) => textWidth(element, characters.slice(0, n).join("") + kEllipsis, floor));
  const { pixels, shown: count } = fit(room, px, bySize, shortened);
  const shown = count === null ? text : characters.slice(0, count).join("") + kEllipsis;
  element.style.fontSize = pixels === px ? "" : `${pixels}px`;
  element.textContent = shown;
  if (shown !== text) {
    element.title = text;
    element.setAttribute("aria-label", text);
    element.dataset.fitted = "1";
  } else if (element.dataset.fitted) {
    element.removeAttribute("title");
    element.removeAttribute("aria-label");
    delete element.dataset.fitted;
  }
}

/** The caption as built, with nothing of an earlier fitting left. */
function plainCaption(element, text) {
  element.style.fontSize = "";
  element.textContent = text;
  if (element.dataset.fitted) {
    element.removeAttribute("title");
    element.removeAttribute("aria-label");
    delete element.dataset.fitted;
  }
}

function languagePreferences() {
  const asked = new URLSearchParams(location.search).get("lang");
  if (asked) return [asked];
  return navigator.languages && navigator.languages.length ? [...navigator.languages] : [navigator.language ?? ""];
}

/**
 * The program's texts, by key, into the elements that name them by
 * data-text (content) and data-label (accessible name); an element whose key
 * `texts` lacks keeps what it has.
 */
export function fillElementTexts(texts) {
  for (const element of document.querySelectorAll("[data-text]")) {
    const text = texts[element.dataset.text];
    if (text !== undefined) element.textContent = text;
  }
  for (const element of document.querySelectorAll("[data-label]")) {
    const text = texts[element.dataset.label];
    if (text !== undefined) element.setAttribute("aria-label", text);
  }
}

/**
 * Shows the page in the browser's language (or `?lang=CODE`), and makes the
 * chooser switch it. `calls` is the page's module's side of it
 * (the boundary's language calls): the texts, the language chosen and the
 * fitting of captions. `coverCaption` is the object the cover's button takes
 * its captions from; it is updated in place. `english` is what the module
 * gives for English, which the page's description holds.
 */
export function attachLanguage({ calls, coverCaption, english }) {
  const chooser = $("language");
  const memo = $("Form2_Memo1");
  let instructions = memo ? memo.value : "";
  let current = null;

  const load = (preferences) => calls.texts(preferences);

  const coverButton = () => {
    const control = current.controls.find((c) => c.id === "Button2");
    const shown = $("hideped")?.getAttribute("visibility") === "visible";
    const text = shown ? coverCaption.shown : coverCaption.hidden;
    const element = $("Button2");
    if (current.code === "en") plainCaption(element, text);
    else fitCaption(element, text, control, calls.fitCaption);
  };

  // Each caption in its room, or whole where the layout reflows.
  const fitCaptions = () => {
    const english = current.code === "en";
    for (const control of current.controls) {
      if (control.label !== undefined || control.id === "Button2") continue;
      const element = captionElement(control);
      if (!element) continue;
      if (english) plainCaption(element, control.text);
      else fitCaption(element, control.text, control, calls.fitCaption);
    }
    coverButton();
  };

  const apply = (texts) => {
    current = texts;
    // For the browser tests: what the module gave, rooms included.
    window.LinkageLanguageTexts = texts;
    document.documentElement.lang = texts.tag;
    // Every language offered runs left to right; the attribute is set so
    // that a right-to-left one needs only its catalog.
    document.documentElement.dir = "ltr";
    document.title = texts.title;
    const titleBar = document.querySelector("#frame > .titlebar");
    if (titleBar) titleBar.textContent = texts.title;
    if ($("Form2_Caption")) $("Form2_Caption").textContent = texts.instructionsTitle;
    $("pedigree")?.setAttribute("aria-label", texts.diagram);
    for (const control of texts.controls) {
      if (control.label !== undefined) $(control.id)?.setAttribute("aria-label", control.label);
    }
    Object.assign(coverCaption, texts.coverCaption);
    fitCaptions();
    // Text the class typed into the instructions stays.
    if (memo && memo.value === instructions) memo.value = texts.instructions;
    instructions = texts.instructions;
    for (const { id, attribute, text } of texts.page) {
      const element = $(id);
      if (!element) continue;
      if (attribute) element.setAttribute(attribute, text);
      else element.textContent = text;
    }
    fillElementTexts(texts.elements);
    if (chooser) chooser.value = texts.code;
    // What is said of the pedigree and of the next press follows too.
    document.dispatchEvent(new Event("linkage-language"));
  };

  // Opening in English, the page asks the module only which language the
  // browser's list chooses: its texts for English are in the description.
  const preferences = languagePreferences();
  const chosen = () => calls.chosen(preferences);
  const first = english && chosen() === "en" ? english : load(preferences);
  if (chooser) {
    for (const { code, tag, name } of first.languages) {
      const option = document.createElement("option");
      option.value = code;
      option.lang = tag;
      option.textContent = name;
      chooser.append(option);
    }
    chooser.addEventListener("change", () => apply(load([chooser.value])));
  }
  // The page is built in English; another language replaces its texts.
  current = first;
  window.LinkageLanguageTexts = first;
  if (first.code !== "en") apply(first);
  else if (chooser) chooser.value = "en";
  // The classroom's texts by their keys (ElementTexts) in the language shown.
  // `refit` after the layout changed between exact and reflowing;
  // `refitCover` after the cover's button took its other caption, which
  // another language may have to fit into the button's room.
  return { language: () => current.code, texts: () => current.elements, presentation: () => current.presentation,
           refit: fitCaptions, refitCover: () => { if (current.code !== "en") coverButton(); } };
}
