// The session's link and the hidden-theta exercise. The program writes and
// reads the link (the page's address fragment) and judges every form; this
// script only moves the address, the forms' texts and the replies between
// the page and the program. Whatever a link holds reaches the page as text
// (values and textContent), never as markup or code.
const $ = (id) => document.getElementById(id);

// A link's presses replayed before the page is first drawn (about a fifth of
// a second); beyond, a slice of presses per task (a few tens of
// milliseconds each), so a link of ten million presses never blocks the page.
const kReplayedAtOnce = 100000;
const kReplaySlice = 20000;
// Where a page leaving writes the address it left (see pagehide below).
const kLeftAddress = "linkage-left-address";

/**
 * The address split at its '#', the fragment as written: location.hash is
 * decoded by some browsers, the whole address never is.
 */
function address() {
  const href = location.href;
  const at = href.indexOf("#");
  return at < 0 ? { base: href, fragment: "" } : { base: href.slice(0, at), fragment: href.slice(at + 1) };
}

/**
 * Connects the session link's and the exercise's controls to the page's
 * program, whose session functions (the boundary's `session`) are
 * `program`; `messages` are the program's texts for the clipboard. Returns what the
 * window's own handlers call: pressed() after each press of Simulate,
 * covered(hidden) after each press of the cover button, and reopen(), once
 * at start-up, which replays the session the address holds.
 */
export function attachSession({ program, messages }) {
  const say = (text) => { $("sessionMessage").textContent = text; };

  // A press rewrites the address in place: a class's hundred presses leave
  // one entry in the browser's history, not a hundred. An address of many
  // kilobytes (a long theta, thousands of alternating ticks) takes the
  // browser tens of milliseconds to take in, so it is written after the
  // frame that shows the press; the last one asked for is the one written.
  const kWrittenAtOnce = 4096;
  let deferred = null;
  const replace = (fragment) => history.replaceState(history.state, "", address().base + "#" + fragment);
  const writeDeferred = () => {
    if (deferred === null) return;
    const fragment = deferred;
    deferred = null;
    replace(fragment);
  };
  const write = () => {
    const { fragment, problem } = program.fragment();
    if (fragment === null) {
      say(problem);
      return;
    }
    if (fragment.length <= kWrittenAtOnce) {
      deferred = null;
      replace(fragment);
      return;
    }
    const asked = deferred !== null;
    deferred = fragment;
    if (asked) return;
    requestAnimationFrame(() => setTimeout(writeDeferred, 0));
    // A page in the background draws no frames.
    setTimeout(writeDeferred, 100);
  };

  // Rewriting the address costs the browser several times what the rest of
  // a press does, so a burst of presses writes it once at its start and
  // once after it, at most every kWriteEvery ms; a lone press still writes
  // at once. Whatever reads the address (Copy link, a page being left or
  // hidden) first writes what is pending, so a link always holds every press.
  const kWriteEvery = 250;
  let written = -Infinity;
  let pending = null;
  const writeNow = () => {
    if (pending !== null) clearTimeout(pending);
    pending = null;
    written = performance.now();
    write();
  };
  const changed = () => {
    if (pending !== null) return;
    const wait = written + kWriteEvery - performance.now();
    if (wait <= 0) writeNow();
    else pending = setTimeout(writeNow, wait);
  };
  const flush = () => {
    if (pending !== null) writeNow();
    writeDeferred();  // the latest press's, even within its frame
  };
  // A reload opens the address as it stood when the reload was asked for,
  // before the page hears of it, so a burst's last presses, written as the
  // page goes, would be lost to it. The page going writes what it wrote to
  // the tab's session storage too, with the address it replaced, and the
  // page that opens next in the tab at that same address takes it.
  window.addEventListener("pagehide", () => {
    const before = location.href;
    flush();
    if (location.href === before) return;
    try {
      sessionStorage.setItem(kLeftAddress, JSON.stringify({ from: before, to: location.href }));
    } catch {}  // storage refused: a reload keeps the address written last
  });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") flush();
  });

  $("copyLink").addEventListener("click", async () => {
    flush();
    const link = location.href;
    try {
      await navigator.clipboard.writeText(link);
      say(messages.copied);
    } catch (error) {
      // Older browsers and some pages opened from a disk refuse the
      // clipboard's promise; a selected text still copies.
      const scratch = document.createElement("textarea");
      scratch.value = link;
      document.body.append(scratch);
      scratch.select();
      let copied = false;
      try {
        copied = document.execCommand("copy");
      } catch (refused) {
        copied = false;
      }
      scratch.remove();
      say(copied ? messages.copied : messages.notCopied);
    }
  });

  $("exerciseForm").addEventListener("submit", (event) => {
    event.preventDefault();
    // A fresh salt for every link: the same theta never gives the same code.
    const [low, high] = crypto.getRandomValues(new Uint32Array(2));
    const salt = (high & 0xffff) * 2 ** 32 + low;
    const { fragment, error } = program.exerciseLink($("exerciseTheta").value, salt);
    $("exerciseMessage").textContent = error ?? "";
    if (fragment !== null) $("exerciseLink").value = address().base + "#" + fragment;
  });

  $("checkForm").addEventListener("submit", (event) => {
    event.preventDefault();
    const result = program.check($("estimate").value);
    $("checkResult").textContent = result.error ?? result.text;
    $("checkResult").dataset.inside = result.error ? "" : String(result.inside);
  });

  // An address edited by hand opens as a new page would.
  window.addEventListener("hashchange", () => location.reload());

  return {
    pressed: changed,
    covered(hidden) {
      program.setAncestorsHidden(hidden);
      changed();
    },
    /**
     * Replays the address's session: `show` puts the last press's reply
     * on the page as a press would, `cover` presses the cover button, and
     * `done` hears when the session is open (at once for a link of up to
     * kReplayedAtOnce presses, before the page is first drawn; for a longer
     * one after the slices that replay it, while the page stays responsive
     * and says how far it is, with a Cancel that opens a fresh session).
     */
    reopen({ show, cover, done }) {
      try {
        const left = JSON.parse(sessionStorage.getItem(kLeftAddress) ?? "null");
        sessionStorage.removeItem(kLeftAddress);
        // Only this page's own address, with another fragment.
        if (left && left.from === location.href && typeof left.to === "string" &&
            left.to.startsWith(address().base + "#")) {
          history.replaceState(history.state, "", left.to);
        }
      } catch {}
      const { base, fragment } = address();
      if (fragment === "") {
        done();
        return;
      }
      const started = performance.now();
      const refuse = (problem) => {
        say(problem);
        history.replaceState(history.state, "", base);
        done();
      };
      const complete = () => {
        const session = program.replayFinish();
        document.body.dataset.replayMs = String(performance.now() - started);
        if (session.problem) {
          refuse(session.problem);
          return;
        }
        if (session.reply) show(session.reply);
        if (session.theta !== null) $("thetabox").value = session.theta;
        $("clval").checked = session.clearValues;
        if (session.exercise) {
          $("thetabox").value = "?";
          $("thetabox").readOnly = true;
          $("checkForm").hidden = false;
        }
        if (session.ancestorsHidden) cover();
        writeNow();
        done();
      };
      const begun = program.replayBegin(fragment);
      if (begun.problem) {
        document.body.dataset.replayMs = String(performance.now() - started);
        refuse(begun.problem);
        return;
      }
      const total = begun.presses;
      let replayed = program.replayContinue(kReplayedAtOnce);
      if (replayed < 0 || replayed === total) {
        complete();
        return;
      }
      // A longer link is replayed a slice at a time, each a task of its own,
      // so that the page draws, scrolls and answers between them. Whatever
      // would read or change the session waits for it.
      const locked = ["copyLink", "Button2"].filter((id) => !$(id).disabled);
      for (const id of locked) $(id).disabled = true;
      const cancel = $("replayCancel");
      let cancelled = false;
      let slices = 0;
      const progress = () => {
        say(program.replayProgress());
        document.body.dataset.replayed = String(replayed);
        document.body.dataset.replaySlices = String(slices);
      };
      const end = () => {
        cancel.hidden = true;
        cancel.onclick = null;
        for (const id of locked) $(id).disabled = false;
        delete document.body.dataset.replaying;
        say("");  // the progress; a refusal says its own
        complete();
      };
      cancel.onclick = () => { cancelled = true; };
      cancel.hidden = false;
      document.body.dataset.replaying = String(total);
      progress();
      const step = () => {
        if (!cancelled) {
          replayed = program.replayContinue(kReplaySlice);
          ++slices;
        }
        if (cancelled || replayed < 0 || replayed === total) {
          progress();
          end();
          return;
        }
        progress();
        setTimeout(step, 0);
      };
      setTimeout(step, 0);
    },
  };
}
