"""Drives the program, or the page in Firefox ESR, from the keyboard while
Orca speaks, and checks what it said: the theta box's value once and whole,
three quick presses of Simulate as three sentences each with its verdict,
five individuals of the pedigree each with her alleles, and the first line
of the instructions. Run by screen_reader_test.sh inside its own X display,
D-Bus session and speech-dispatcher, which writes each utterance as a line
of WORK/spoken.txt.

usage: screen_reader_check.py WORK desktop|page PROGRAM-OR-PAGE
"""
import json
import os
import re
import subprocess
import sys
import time

failures = []

# The announcement of a press: counts, RF, haplotypes, chi-square, verdict.
PRESS = re.compile(r"(\d+) recombinants, (\d+) nonrecombinants, RF = [\d.]+; haplotypes D M \d+, D m \d+, "
                   r"d M \d+, d m \d+; chi-square = [\d.E+-]+, "
                   r"(above the 5% line 3\.84: association detected|below the 5% line 3\.84: not detected)")
ALLELES = re.compile(r"Maternal chromosome [Dd] [Mm](, recombinant)?; ?,? ?paternal chromosome [Dd] [Mm]\."
                     r"|Maternal chromosome [Dd] [Mm](, recombinant;|,) paternal chromosome [Dd] [Mm]\.")
INSTRUCTIONS_FIRST_LINE = "Linkage and Linkage Disequilibrium Demonstration"


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return condition


class Speech:
    """What Orca has said, read from the file speech-dispatcher appends to."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f]

    def wait_for(self, pattern, timeout):
        """Waits until an utterance since the last mark matches `pattern`; True if one did."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if re.search(pattern, " ".join(self.lines()[self.seen:])):
                return True
            time.sleep(0.2)
        return False

    def after(self, action, settle=1.5, timeout=20):
        """Runs `action`, waits until Orca has been silent for `settle`
        seconds (or `timeout` has passed) and gives what it said since,
        its utterances joined by spaces (the generic module may cut one
        sentence into several)."""
        self.seen = len(self.lines())
        action()
        deadline = time.monotonic() + timeout
        count, quiet_since = len(self.lines()), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = len(self.lines())
            if now != count:
                count, quiet_since = now, time.monotonic()
            elif now > self.seen and time.monotonic() - quiet_since >= settle:
                break
        said = " ".join(line.strip() for line in self.lines()[self.seen:])
        self.seen = count
        return said


def key(*names, delay=None):
    def action():
        for n, name in enumerate(names):
            if n and delay:
                time.sleep(delay)
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True, timeout=20)
    return action


def typed(text):
    return lambda: subprocess.run(["xdotool", "type", "--delay", "80", text], check=True, timeout=20)


def value_heard_once(said, value, where):
    """`value` said exactly once and never cut short by its last character."""
    whole = len(re.findall(r"(?<![\d.])" + re.escape(value) + r"(?![\d])", said))
    cut = value[:-1]
    cut_alone = len(re.findall(r"(?<![\d.])" + re.escape(cut) + r"(?![\d])", said))
    check(whole == 1, f"{where}: the value {value!r} heard {whole} times in {said!r}")
    check(cut_alone == 0, f"{where}: the value cut to {cut!r} in {said!r}")


def presses_heard(said, where):
    """Three sentences, one per press, pooled counts growing by 62 each."""
    sentences = PRESS.findall(said)
    totals = [int(r) + int(n) for r, n, _ in sentences]
    check(totals == [62, 124, 186],
          f"{where}: three presses heard as {len(sentences)} sentences with verdicts (transmissions {totals}): {said!r}")
    for sentence in PRESS.finditer(said):
        print(f"{where}: a press: {sentence.group(0)}")


def individual_heard(said, place, where):
    check(place in said and re.search(r"Maternal chromosome [Dd] [Mm]", said)
          and re.search(r"paternal chromosome [Dd] [Mm]", said),
          f"{where}: expected {place!r} with her alleles, heard {said!r}")


WALK = [("Down", "Generation 1, number 1, daughter 1 of the founder."),
        ("Right", "Generation 1, number 2, daughter 2 of the founder."),
        ("Down", "Generation 2, number 3, daughter 1 of generation 1 number 2."),
        ("Left", "Generation 2, number 2, daughter 2 of generation 1 number 1."),
        ("Home", "The founder.")]


# A page is not read out whole as it opens: the student moves through it.
ORCA_SETTINGS = {
    "general": {"sayAllOnLoad": False, "pageSummaryOnLoad": False},
    "profiles": {"default": {"profile": ["Default", "default"], "sayAllOnLoad": False, "pageSummaryOnLoad": False}},
    "pronunciations": {},
    "keybindings": {},
}


def start_orca(work):
    os.makedirs(os.path.join(work, "orca"), exist_ok=True)
    with open(os.path.join(work, "orca", "user-settings.conf"), "w") as f:
        json.dump(ORCA_SETTINGS, f)
    orca = subprocess.Popen(["orca", "--replace", "-u", os.path.join(work, "orca"), "--debug-file",
                             os.path.join(work, "orca-debug.txt")],
                            stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "orca.out"), "w"))
    speech = Speech(os.path.join(work, "spoken.txt"))
    # Orca takes seconds to start on a busy machine; it says so when ready.
    if not check(speech.wait_for(r"Screen reader on", 90), "Orca did not start speaking within 90 s"):
        return orca, None
    return orca, speech


def desktop(work, program, speech):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                           stderr=open(os.path.join(work, "program.out"), "w"))
    try:
        if not check(speech.wait_for(r"Simulate push button", 40), "the window's focus on Simulate was not heard"):
            return
        time.sleep(1)
        said = speech.after(key("Tab"))
        check("Recombination fraction (theta)" in said, f"desktop: theta's name not heard: {said!r}")
        value_heard_once(said, "0.2", "desktop theta")
        speech.after(typed("0.35"))
        speech.after(key("shift+Tab"))
        said = speech.after(key("space", "space", "space", delay=0.15), settle=3)
        presses_heard(said, "desktop")
        # From Simulate past theta, Hide ancestors, Clear values and
        # Instructions to the diagram.
        said = speech.after(key("Tab", "Tab", "Tab", "Tab", "Tab", delay=0.4), settle=2)
        check("Pedigree of five generations of daughter pairs" in said, f"desktop: the diagram not named: {said!r}")
        individual_heard(said, "The founder.", "desktop diagram")
        for name, place in WALK:
            said = speech.after(key(name))
            individual_heard(said, place, f"desktop {name}")
            print(f"desktop: {name}: {said}")
        said = speech.after(key("shift+Tab"))
        check("Instructions" in said, f"desktop: Instructions button not heard: {said!r}")
        said = speech.after(key("space"), settle=2)
        check(INSTRUCTIONS_FIRST_LINE in said, f"desktop: the instructions' first line not heard: {said!r}")
        print(f"desktop: instructions: {said}")
    finally:
        app.terminate()
        app.wait(10)


def tab_until(speech, pattern, keys="Tab", most=20):
    """Presses `keys` until Orca says something matching `pattern`; what it said then, or None."""
    for _ in range(most):
        said = speech.after(key(keys), settle=1.0)
        if re.search(pattern, said):
            return said
    return None


FIREFOX_PREFERENCES = """
user_pref("accessibility.force_disabled", -1);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("intl.accept_languages", "en-US");
user_pref("intl.locale.requested", "en-US");
"""


def page(work, html, speech):
    profile = os.path.join(work, "firefox")
    os.makedirs(profile, exist_ok=True)
    with open(os.path.join(profile, "user.js"), "w") as f:
        f.write(FIREFOX_PREFERENCES)
    browser = subprocess.Popen(["firefox-esr", "--no-remote", "--new-instance", "--profile", profile,
                                "file://" + os.path.abspath(html)],
                               stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "firefox.out"), "w"))
    try:
        # Firefox and the page take a while; Orca says the document's name.
        if not check(speech.wait_for(r"Finished loading Linkage", 90), "the page was not heard opening within 90 s"):
            return
        # Orca reads the page's first lines as it opens; the student listens
        # to the end before moving.
        speech.after(lambda: None, settle=3, timeout=40)
        said = tab_until(speech, r"Recombination fraction \(theta\)")
        if not check(said is not None, "page: Tab never reached theta"):
            return
        value_heard_once(said, "0.2", "page theta")
        speech.after(typed("0.35"))
        said = tab_until(speech, r"Simulate", keys="shift+Tab", most=3)
        check(said is not None, "page: shift+Tab did not reach Simulate")
        # Orca holds a page's live news a tenth of a second and drops what it
        # still holds when a key comes, by design; so each press here waits
        # for its sentence (or 20 s of silence) before the next.
        said = " ".join(speech.after(key("space"), settle=1.0) for _ in range(3))
        presses_heard(said, "page")
        said = tab_until(speech, r"Pedigree of five generations of daughter pairs")
        if not check(said is not None, "page: Tab never reached the diagram"):
            return
        individual_heard(said, "The founder.", "page diagram")
        for name, place in WALK:
            said = speech.after(key(name))
            individual_heard(said, place, f"page {name}")
            print(f"page: {name}: {said}")
        said = tab_until(speech, r"Instructions", keys="shift+Tab")
        check(said is not None, "page: shift+Tab never reached Instructions")
        said = speech.after(key("space"), settle=2)
        check(INSTRUCTIONS_FIRST_LINE in said, f"page: the instructions' first line not heard: {said!r}")
        print(f"page: instructions: {said}")
    finally:
        browser.terminate()
        try:
            browser.wait(15)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait(10)


def main():
    work, edition, target = sys.argv[1:4]
    orca, speech = start_orca(work)
    try:
        if speech is not None:
            if edition == "desktop":
                desktop(work, target, speech)
            elif edition == "page":
                page(work, target, speech)
            else:
                check(False, f"unknown edition {edition!r}")
    finally:
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait(10)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
