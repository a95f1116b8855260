// The windows' markup as the page's build writes it from the description,
// on a small description made here: texts stay text, whatever they hold,
// and each control becomes the element the page's script looks for.
import { test } from "node:test";
import assert from "node:assert/strict";
import { escapeHtml, windowMarkup } from "../../../web/generators/window_markup.mjs";

test("escapeHtml leaves no character that ends text or a double-quoted attribute", () => {
  const cases = [
    ["plain", "plain"],
    ["a & b", "a &amp; b"],
    ["<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"],
    ['say "hi"', "say &quot;hi&quot;"],
    ["&amp;", "&amp;amp;"],
    ["Größe θ", "Größe θ"],
  ];
  for (const [text, expected] of cases) assert.equal(escapeHtml(text), expected, text);
});

const hostile = '"><img src=x onerror=alert(1)>';
const control = (fields) => ({ caption: "", left: 8, top: 9, width: 70, height: 20, font: "window", colour: "#000000", ...fields });

function parts({ extraControl } = {}) {
  const form1 = {
    name: "Form1", caption: `Main ${hostile}`, left: 100, top: 50, width: 400, height: 300,
    controls: [
      control({ name: "Panel1", kind: "panel", parent: "Form1", left: 0, top: 0, width: 400, height: 300 }),
      control({ name: "Button1", kind: "pushButton", parent: "Panel1", caption: `Go ${hostile}` }),
      control({ name: "Edit1", kind: "editBox", parent: "Panel1", caption: hostile, accessibleName: hostile }),
      control({ name: "Label1", kind: "label", parent: "Panel1", caption: "Theta", labelFor: "Edit1" }),
      ...(extraControl ? [extraControl] : []),
    ],
  };
  const form2 = {
    name: "Form2", caption: "Help", left: 150, top: 80, width: 300, height: 200,
    controls: [control({ name: "Memo1", kind: "memo", parent: "Form2", accessibleName: "Help text" })],
  };
  return {
    description: { forms: [form1, form2], editBoxCapacity: 12, diagramAccessibleName: `Pedigree ${hostile}` },
    look: { titleBarHeight: 22, frameWidth: 4, css: ":root{--x:1}\n" },
    instructions: ["First </textarea><script>", "Second"],
    legend: "", bevel: "<rect/>", diagram: "<g/>",
  };
}

test("windowMarkup keeps every text as text and gives each control its element", () => {
  const markup = windowMarkup(parts());
  const everything = Object.values(markup).join("\n");
  assert.ok(!everything.includes("<img"), "a caption became an element");
  assert.ok(!everything.includes("</textarea><script>"), "the instructions closed their text box");
  assert.equal(markup.FORM1_CAPTION, `Main ${escapeHtml(hostile)}`);

  const cases = [
    // Simulate starts disabled until the module is ready.
    [/<button id="Button1" type="button" [^>]*disabled>/, "the command button, disabled"],
    [/<input id="Edit1" type="text" value="&quot;&gt;&lt;img[^"]*" maxlength="12" /, "the edit box, its text and capacity"],
    [/<label id="Label1" for="Edit1" style="left:8px;top:9px">Theta<\/label>/, "the label, sized by its text"],
    [/<div id="pedigree" role="tree" tabindex="0" aria-label="Pedigree &quot;&gt;/, "the diagram's tree"],
  ];
  for (const [pattern, what] of cases) assert.match(markup.FORM1, pattern, what);
  // Both windows share one document, so the second window's ids are its own.
  assert.match(markup.FORM2_CONTROLS, /<textarea id="Form2_Memo1" aria-label="Help text"/);
  assert.match(markup.WINDOW_CSS, /#Form2\{left:50px;top:30px;width:300px\}/);
  assert.match(markup.WINDOW_CSS, /#Form2 \.client\{height:174px\}/);
});

test("windowMarkup refuses a control it has no markup for, naming it", () => {
  const odd = control({ name: "Dial1", kind: "dial", parent: "Panel1" });
  assert.throws(() => windowMarkup(parts({ extraControl: odd })), /no markup for dial Dial1/);
});
