// The order in which one press reaches the page, written once: what the
// window shows first, then what is drawn below it, then what is said. Each
// effect is a plain function the start-up hands in.

/**
 * Puts the reply of a press of Simulate on the page: the diagram's glyphs
 * and rings and the result texts (`window`), then, when the press added to
 * the history, the charts, the LOD curve and the CSV download; for a press
 * the user made (`live`, not one a link replays), the session link; then
 * the announcement, what the diagram says of each individual when the
 * alleles changed, and last the error box over all of it.
 */
export function showPress(reply, effects, { live }) {
  effects.window(reply);
  if (reply.history) {
    effects.charts();
    effects.lod();
    effects.csvReady();
  }
  if (live) effects.sessionChanged();
  effects.announce(reply.announcement ?? "");
  if (reply.alleles) effects.describeDiagram({ pressed: true });
  if (live && reply.error) effects.error(reply.error);
}

/**
 * A press of "Hide ancestors": the cover shown or taken away with the
 * button's caption (`cover(shown)`), the caption fitted to the button in
 * the page's language (`fitCover`), then the session told, then what the
 * diagram says of who is in view.
 */
export function pressCover(shown, effects) {
  effects.cover(shown);
  effects.fitCover();
  effects.sessionCovered(shown);
  effects.describeDiagram({ pressed: false });
}
