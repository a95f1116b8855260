// How the page presents itself to the user's screen and settings: the
// layout (the designed window where it fits, a reflowing one where it does
// not), high contrast, where the instructions window stands, and the charts'
// data tables. Every text comes from the module's description.

const $ = (id) => document.getElementById(id);

/**
 * Lays the page out for the viewport's width. Where the window fits, it keeps
 * one CSS pixel per design pixel (whole multiples on a screen at least twice
 * as wide, which stay crisp); where it does not, the narrow layout reflows it
 * rather than shrinking it, so text keeps a readable size and browser zoom
 * enlarges it. `onNarrow(narrow)` hears each change of layout.
 */
export function fitLayout(onNarrow = () => {}) {
  const root = document.documentElement;
  const stage = $("stage");
  const wasNarrow = root.classList.contains("narrow");
  // The window's designed width, read once while the designed layout shows.
  if (!stage.dataset.designWidth) {
    root.classList.remove("narrow");
    stage.dataset.designWidth = String(stage.offsetWidth);
  }
  const designed = Number(stage.dataset.designWidth);
  const room = root.clientWidth - 16;
  const narrow = room < designed;
  root.classList.toggle("narrow", narrow);
  const box = $("diagramBox");
  if (box) {
    // The sideways-scrolling box is a stop for the keyboard only while it scrolls.
    if (narrow) {
      box.setAttribute("tabindex", "0");
      box.setAttribute("role", "region");
    } else {
      box.removeAttribute("tabindex");
      box.removeAttribute("role");
    }
  }
  if (narrow) {
    stage.style.transform = "";
    stage.style.marginBottom = "";
    stage.style.marginRight = "";
  } else {
    const scale = room >= 2 * designed ? Math.floor(room / designed) : 1;
    stage.style.transform = scale === 1 ? "" : `scale(${scale})`;
    stage.style.marginBottom = `${(scale - 1) * stage.offsetHeight}px`;
    stage.style.marginRight = `${(scale - 1) * stage.offsetWidth}px`;
  }
  if (narrow !== wasNarrow) onNarrow(narrow);
}

/** Names the diagram's scrolling box, for when it is a stop of its own. */
export function nameDiagramBox(texts) {
  const box = $("diagramBox");
  if (box) box.setAttribute("aria-label", texts.diagramBox);
}

/** Names the high-contrast switch in `texts`' language. */
export function nameContrastSwitch(texts) {
  const label = document.querySelector('label[for="highContrast"]');
  if (label) label.textContent = texts.highContrast;
}

/**
 * The high-contrast switch in the classroom section: on at first when the
 * browser asks for more contrast, and following that setting while the user
 * has not chosen. `onChange(on)` hears each change.
 */
export function connectContrast(texts, onChange) {
  const root = document.documentElement;
  const query = window.matchMedia ? window.matchMedia("(prefers-contrast: more)") : null;
  const line = document.createElement("p");
  line.id = "contrastSwitch";
  const box = document.createElement("input");
  box.type = "checkbox";
  box.id = "highContrast";
  const label = document.createElement("label");
  label.htmlFor = box.id;
  label.textContent = texts.highContrast;
  line.append(box, label);
  $("classroom").prepend(line);

  let chosen = false;
  const set = (on) => {
    box.checked = on;
    if (root.classList.contains("high-contrast") === on) return;
    root.classList.toggle("high-contrast", on);
    onChange(on);
  };
  set(Boolean(query && query.matches));
  if (query) query.addEventListener("change", (event) => { if (!chosen) set(event.matches); });
  box.addEventListener("change", () => {
    chosen = true;
    set(box.checked);
  });
}

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

/**
 * Keeps the instructions window off the control that takes the focus: it
 * moves above, below, right or left of that control, the first place where it
 * stays on the stage; on a narrow screen its sheet goes to the other edge.
 */
export function keepFocusInView() {
  const form = $("Form2");
  document.addEventListener("focusin", (event) => {
    const target = event.target;
    if (form.hidden || form.contains(target) || !(target instanceof Element)) return;
    const control = target.getBoundingClientRect();
    if (!overlap(form.getBoundingClientRect(), control)) return;
    if (document.documentElement.classList.contains("narrow")) {
      form.classList.toggle("at-top");
      return;
    }
    const stage = $("stage");
    const frame = stage.getBoundingClientRect();
    const scale = frame.width / stage.offsetWidth;
    const width = form.offsetWidth;
    const height = form.offsetHeight;
    // Candidate corners in the stage's own pixels, 4 pixels clear of the control.
    const x = (control.left - frame.left) / scale;
    const y = (control.top - frame.top) / scale;
    const right = (control.right - frame.left) / scale;
    const bottom = (control.bottom - frame.top) / scale;
    const current = { left: form.offsetLeft, top: form.offsetTop };
    const candidates = [
      { left: current.left, top: y - 4 - height },
      { left: current.left, top: bottom + 4 },
      { left: right + 4, top: current.top },
      { left: x - 4 - width, top: current.top },
    ];
    // Below the stage the page scrolls, so only the other three edges bound it.
    const fits = (c) => c.left >= 0 && c.top >= 0 && c.left + width <= stage.offsetWidth;
    const place = candidates.find(fits) ?? { left: current.left, top: Math.max(0, bottom + 4) };
    form.style.left = `${Math.round(place.left)}px`;
    form.style.top = `${Math.round(place.top)}px`;
  });
}

/**
 * A disclosure under a chart that holds its numbers as a table, built only
 * when it is opened (and rebuilt while open when `refresh` is called, once a
 * frame at most), so a press costs nothing more while it is closed. `rows()` gives
 * { rows: [[cell, ...], ...], note } when asked.
 */
export function chartTable(chartElement, texts, caption, columns, rows) {
  const details = document.createElement("details");
  details.className = "chart-table";
  const summary = document.createElement("summary");
  summary.textContent = texts.showTable;
  details.append(summary);
  chartElement.after(details);

  const build = () => {
    const { rows: body, note } = rows();
    const scroll = document.createElement("div");
    scroll.className = "scroll";
    scroll.tabIndex = 0;
    scroll.setAttribute("role", "region");
    scroll.setAttribute("aria-label", caption);
    const table = document.createElement("table");
    const head = table.createTHead().insertRow();
    table.createCaption().textContent = caption;
    for (const column of columns) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = column;
      head.append(th);
    }
    const tbody = table.createTBody();
    const fragment = document.createDocumentFragment();
    for (const cells of body) {
      const row = document.createElement("tr");
      cells.forEach((text, n) => {
        const cell = document.createElement(n === 0 ? "th" : "td");
        if (n === 0) cell.scope = "row";
        cell.textContent = text;
        row.append(cell);
      });
      fragment.append(row);
    }
    tbody.append(fragment);
    scroll.append(table);
    const parts = [summary, scroll];
    if (note) {
      const p = document.createElement("p");
      p.className = "note";
      p.textContent = note;
      parts.push(p);
    }
    details.replaceChildren(...parts);
  };
  details.addEventListener("toggle", () => { if (details.open) build(); });
  // While open, it is rebuilt once per frame at most, however fast the presses come.
  let pending = false;
  return {
    /** Another language's texts for the disclosure and the table: `texts.showTable`, the caption and the column heads. */
    relabel(texts, newCaption, newColumns) {
      summary.textContent = texts.showTable;
      caption = newCaption;
      columns = newColumns;
      if (details.open) build();
    },
    refresh() {
      if (!details.open || pending) return;
      pending = true;
      requestAnimationFrame(() => {
        pending = false;
        if (details.open) build();
      });
    },
  };
}
