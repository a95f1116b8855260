// The page's error box, like the desktop's critical message box: a long
// message keeps to at most a second line of the box's widest size, its
// middle giving way where the program decides.

const $ = (id) => document.getElementById(id);

/**
 * Connects the box's closing, and returns show(text), which opens it on
 * `text`; `elideMiddle(text, width, measure)` is the program's cut of a
 * message for lines `width` pixels wide, `measure` the box's font.
 */
export function connectErrorBox(elideMiddle) {
  const box = $("ErrorBox");
  $("ErrorOK").addEventListener("click", () => box.close());
  // A click on the window behind the dialog leaves the focus on its button.
  box.addEventListener("mousedown", (event) => {
    if (event.target === box) event.preventDefault();
  });
  // Like a message box's default button, Enter closes it wherever the focus
  // went (Escape already does).
  box.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      box.close();
    }
  });

  let measuring = null;
  return function show(text) {
    const paragraph = $("ErrorText");
    const style = getComputedStyle(paragraph);
    measuring ??= document.createElement("canvas").getContext("2d");
    measuring.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const lineWidth = parseFloat(getComputedStyle(box).maxWidth) - 80;  // less the icon, the gap and the margins
    paragraph.textContent = elideMiddle(text, 2 * lineWidth - 16, (t) => measuring.measureText(t).width);
    // What the box cuts short, a screen reader reads whole.
    $("ErrorFull").textContent = text;
    if (!box.open) box.showModal();
    $("ErrorOK").focus();
  };
}
