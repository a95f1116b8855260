// The instructions window: shown by "Instructions", hidden by Close, its
// close box and Escape, and moved by its title bar like the desktop's.

const $ = (id) => document.getElementById(id);

// The window moves by its title bar and stays where at least a hand's width
// of the bar can be grabbed.
function dragByTitleBar(form, bar) {
  const kGrab = 48;
  bar.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || event.target.closest("button")) return;
    event.preventDefault();
    const stage = $("stage");
    const scale = stage.getBoundingClientRect().width / stage.offsetWidth;  // the stage may be scaled
    const from = { x: event.clientX, y: event.clientY, left: form.offsetLeft, top: form.offsetTop };
    const move = (e) => {
      const left = from.left + (e.clientX - from.x) / scale;
      const top = from.top + (e.clientY - from.y) / scale;
      form.style.left = `${Math.round(Math.min(Math.max(left, kGrab - form.offsetWidth), stage.offsetWidth - kGrab))}px`;
      form.style.top = `${Math.round(Math.min(Math.max(top, 0), stage.offsetHeight - bar.offsetHeight))}px`;
    };
    const end = () => {
      bar.removeEventListener("pointermove", move);
      bar.removeEventListener("pointerup", end);
      bar.removeEventListener("pointercancel", end);
    };
    bar.setPointerCapture(event.pointerId);
    bar.addEventListener("pointermove", move);
    bar.addEventListener("pointerup", end);
    bar.addEventListener("pointercancel", end);
  });
}

/** "Instructions" shows the instructions window in front; Close, its close box and Escape hide it. */
export function connectInstructions() {
  const form2 = $("Form2");
  const show = () => {
    const first = form2.hidden && !form2.dataset.shown;
    form2.hidden = false;
    form2.dataset.shown = "1";
    if (first) $("Form2_Memo1").scrollTop = 0;
    // The window opens on Close, as designed; a screen reader says the
    // window's description with it, the text's first line as it stands.
    $("Form2_Lead").textContent = $("Form2_Memo1").value.split("\n")[0];
    $("Form2_Button1").focus();
  };
  const hide = () => {
    form2.hidden = true;
    $("Button3").focus();
  };
  $("Button3").addEventListener("click", show);
  $("Form2_Button1").addEventListener("click", hide);
  $("Form2_CloseBox").addEventListener("click", hide);
  dragByTitleBar(form2, form2.querySelector(".titlebar"));
  form2.addEventListener("keydown", (event) => {
    if (event.key === "Escape") hide();
  });
}
