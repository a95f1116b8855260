// The page's two windows as HTML, written from the window description when
// the page is built (node only; nothing here is shipped). Every control is
// an element whose id is its name (the instructions window's prefixed
// "Form2_", since both windows share one document) placed by the rectangle
// the description gives it, so the page's template carries no coordinates.

/** Text as HTML element content or as an attribute value in double quotes. */
export const escapeHtml = (text) =>
  text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

const px = (value) => `${value}px`;

/**
 * The inline style that places a control (labels size themselves to their
 * text, so only their corner is set) and gives it its font where it differs
 * from its parent's, which it otherwise takes over.
 */
function placement(control, { size = true, parentFont = "window" } = {}) {
  const parts = [`left:${px(control.left)}`, `top:${px(control.top)}`];
  if (size) parts.push(`width:${px(control.width)}`, `height:${px(control.height)}`);
  if (control.font !== parentFont) {
    parts.push(`font-size:${px(control.fontSize)}`);
    if (control.colour !== "#000000") parts.push(`color:${control.colour}`);
  }
  return `style="${parts.join(";")}"`;
}

/** An edit box's text attributes: no autocompletion, no spelling marks. */
const kPlainText = 'autocomplete="off" spellcheck="false"';

function accessibleName(control) {
  return control.accessibleName ? ` aria-label="${escapeHtml(control.accessibleName)}"` : "";
}

/**
 * One control's element. `id` is its element id; `parts` the fixed markup
 * (diagram, legend, instructions) that some controls hold.
 */
function controlElement(control, id, parts, parentFont) {
  const caption = escapeHtml(control.caption);
  const place = (size = true) => placement(control, { size, parentFont });
  switch (control.kind) {
    case "pushButton":
      // Simulate waits for the module; the page's script enables it.
      return `<button id="${id}" type="button" ${place()}${id === "Button1" ? " disabled" : ""}>${caption}</button>`;
    case "editBox": {
      const value = control.caption ? ` value="${caption}"` : "";
      // As much as the desktop's box holds: typing or pasting stops there.
      const capacity = ` maxlength="${parts.description.editBoxCapacity}"`;
      return `<input id="${id}" type="text"${value}${capacity} ${kPlainText}${accessibleName(control)} ${place()}>`;
    }
    case "checkBox":
      return `<span class="check" ${place()}><input id="${id}" type="checkbox"><label for="${id}">${caption}</label></span>`;
    case "label": {
      if (control.labelFor) return `<label id="${id}" for="${control.labelFor}" ${place(false)}>${caption}</label>`;
      // The superscript only decorates the chi-square's caption; a press's
      // results are read out together, by the page's one live region.
      if (control.font === "superscript") return `<span id="${id}" ${place(false)} aria-hidden="true">${caption}</span>`;
      return `<span id="${id}" ${place(false)}>${caption}</span>`;
    }
    case "memo":
      return `<textarea id="${id}"${accessibleName(control)} spellcheck="false" ${place()}>${escapeHtml(parts.instructions.join("\n"))}</textarea>`;
    default:
      throw new Error(`no markup for ${control.kind} ${control.name}`);
  }
}

/**
 * The children of `container` in the description's order. The legend's
 * glyphs are drawn together in one SVG over the group, where the first of
 * them stands.
 */
function children(controls, container, parts, idOf) {
  const out = [];
  let legendDrawn = false;
  for (const control of controls) {
    if (control.parent !== container.name) continue;
    if (control.kind === "shape") {
      if (!legendDrawn) {
        out.push(`<svg id="legend" class="pixels" width="${container.width}" height="${container.height}" aria-hidden="true">${parts.legend}</svg>`);
        legendDrawn = true;
      }
      continue;
    }
    out.push(controlElement(control, idOf(control), parts, container.font));
  }
  return out;
}

/**
 * The diagram for assistive technology and the keyboard: one Tab stop after
 * the command row, whose individuals diagram_access.js adds once the module tells
 * their texts. It has no size, so it draws nothing but the focus mark.
 */
function pedigreeTree(diagramAccessibleName) {
  return `<div id="pedigree" role="tree" tabindex="0" aria-label="${escapeHtml(diagramAccessibleName)}" ` +
         `aria-describedby="pedigreeSummary"><span id="pedigreeSummary" hidden></span></div>`;
}

function mainWindow(form, parts, diagramAccessibleName) {
  const idOf = (control) => control.name;
  const out = [];
  // In the document, and so for the reader and Tab, the containers come in
  // the order the eye takes them, top to bottom and left to right: the
  // command row and the diagram, then the results. Each keeps its own
  // controls' order, and the groups are drawn above the panel whatever
  // their place (page.css), so no pixel moves.
  const containers = form.controls.filter((control) => control.parent === form.name)
    .sort((a, b) => a.top - b.top || a.left - b.left);
  for (const container of containers) {
    const inside = children(form.controls, container, parts, idOf);
    if (container.kind === "groupBox") {
      out.push(`<fieldset id="${container.name}" class="group" ${placement(container)}>`,
               `<legend>${escapeHtml(container.caption)}</legend>`, ...inside, "</fieldset>");
    } else if (container.kind === "panel") {
      // The panel holds the pedigree diagram under its controls; its box
      // scrolls sideways on a screen narrower than the window. The diagram
      // comes after the controls, where the keyboard and a screen reader
      // reach it, and is painted beneath them (page.css).
      out.push(`<div id="${container.name}" ${placement(container)}>`,
               ...inside,
               `<div id="diagramBox"><svg id="diagram" class="pixels" width="${container.width}" height="${container.height}" aria-hidden="true">${parts.bevel}${parts.diagram}</svg>`,
               pedigreeTree(diagramAccessibleName), "</div>", "</div>");
    } else {
      throw new Error(`no markup for ${container.kind} ${container.name} on the window`);
    }
  }
  return `<div id="${form.name}" style="width:${px(form.width)};height:${px(form.height)}">\n${out.join("\n")}\n</div>`;
}

/**
 * The markup of both windows from the build's parts (PageMarkup's JSON):
 * FORM1 (the main window's client area), FORM1_CAPTION, FORM2_CAPTION,
 * FORM2_CONTROLS (the instructions window's client area) and WINDOW_CSS,
 * the windows' look (colours, font, title bar, frame, bevel and gaps, as
 * custom properties), their sizes and where the instructions window first
 * stands.
 */
export function windowMarkup(parts) {
  const [form1, form2] = parts.description.forms;
  const { titleBarHeight, frameWidth } = parts.look;
  const form2Controls = form2.controls
    .map((control) => controlElement(control, `${form2.name}_${control.name}`, parts, "window")).join("\n");
  const css = [
    parts.look.css.trimEnd(),
    `#stage{width:${px(form1.width + 2 * frameWidth)}}`,
    `#frame{width:${px(form1.width)}}`,
    // Where the instructions window stands against the main window, as on
    // the designed screen; its outer width, and its client area below the
    // title bar and the frame's top edge.
    `#${form2.name}{left:${px(form2.left - form1.left)};top:${px(form2.top - form1.top)};width:${px(form2.width)}}`,
    `#${form2.name} .client{height:${px(form2.height - titleBarHeight - frameWidth)}}`,
  ].join("\n");
  return {
    FORM1: mainWindow(form1, parts, parts.description.diagramAccessibleName),
    FORM1_CAPTION: escapeHtml(form1.caption),
    FORM2_CAPTION: escapeHtml(form2.caption),
    FORM2_CONTROLS: form2Controls,
    WINDOW_CSS: css,
  };
}
