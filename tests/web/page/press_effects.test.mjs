// The order of one press's effects on the page, with stand-ins that write
// down what each was asked to do.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pressCover, showPress } from "../../../web/page/press_effects.js";

/** Effects that record their names (and what they were given) in order. */
function recorder() {
  const done = [];
  const note = (name) => (...args) => done.push(args.length ? `${name}(${JSON.stringify(args[0])})` : name);
  const effects = Object.fromEntries(["window", "charts", "lod", "csvReady", "sessionChanged", "announce",
    "describeDiagram", "error", "cover", "fitCover", "sessionCovered"].map((name) => [name, note(name)]));
  return { done, effects };
}

const pressed = { texts: ["10"], error: null, alleles: "1100", rings: "01", history: 1, announcement: "Press 1." };
const refused = { texts: [], error: "'abc' is not a valid floating point value.", alleles: null, rings: null,
                  history: null, announcement: "" };

test("a press shows the window, then what is below it, then what is said, and the error box last", () => {
  const cases = [
    { name: "a pedigree, live", reply: pressed, live: true,
      order: [`window(${JSON.stringify(pressed)})`, "charts", "lod", "csvReady", "sessionChanged",
              'announce("Press 1.")', 'describeDiagram({"pressed":true})'] },
    { name: "a refused theta, live", reply: refused, live: true,
      order: [`window(${JSON.stringify(refused)})`, "sessionChanged", 'announce("")',
              `error(${JSON.stringify(refused.error)})`] },
    { name: "a pedigree a link replays", reply: pressed, live: false,
      order: [`window(${JSON.stringify(pressed)})`, "charts", "lod", "csvReady", 'announce("Press 1.")',
              'describeDiagram({"pressed":true})'] },
    { name: "a refused theta a link replays", reply: refused, live: false,
      order: [`window(${JSON.stringify(refused)})`, 'announce("")'] },
  ];
  for (const { name, reply, live, order } of cases) {
    const { done, effects } = recorder();
    showPress(reply, effects, { live });
    assert.deepEqual(done, order, name);
  }
});

test("a reply without an announcement clears the live region", () => {
  const { done, effects } = recorder();
  showPress({ ...pressed, announcement: undefined }, effects, { live: true });
  assert.ok(done.includes('announce("")'), done.join(", "));
});

test("the cover changes and its caption is fitted, then the session hears it, then the diagram says who is in view", () => {
  for (const shown of [true, false]) {
    const { done, effects } = recorder();
    pressCover(shown, effects);
    assert.deepEqual(done, [`cover(${shown})`, "fitCover", `sessionCovered(${shown})`, 'describeDiagram({"pressed":false})']);
  }
});
