"""Reads the desktop program over a real AT-SPI bus as a screen reader does:
the names of the edits and boxes, the pedigree's individuals after a press
(and only the last generation under the cover), and the event that carries
a press's announcement; then, started with --language, the same names in
German and Chinese as the translators' catalogs in CATALOG-DIR give them;
then, started with --classroom, the classroom window's named controls,
charts and a table behind a chart.
Run by accessibility_test.sh inside its own D-Bus session and X display.

usage: accessibility_check.py LINKAGE-DEMO CATALOG-DIR
"""
import ast
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CAPTION = "Linkage & Linkage Disequilibrium"
DIAGRAM = "Pedigree of five generations of daughter pairs"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def walk(node):
    yield node
    for n in range(node.get_child_count()):
        child = node.get_child_at_index(n)
        if child is not None:
            yield from walk(child)


def find(root, predicate):
    return [node for node in walk(root) if predicate(node)]


def named(root, name, role=None):
    found = find(root, lambda n: n.get_name() == name and (role is None or n.get_role() == role))
    return found[0] if found else None


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def press(button):
    Atspi.Action.do_action(button, 0)


def read_catalog(path):
    """The .po catalog at `path` as {English: translation}, fuzzy and untranslated entries left out."""
    catalog = {}
    for block in open(path, encoding="utf-8").read().split("\n\n"):
        lines = block.splitlines()
        if any(line.startswith("#,") and "fuzzy" in line for line in lines):
            continue
        fields, current = {}, None
        for line in lines:
            if line.startswith("#") or not line:
                continue
            if line.startswith('"'):
                fields[current] += ast.literal_eval(line)
            else:
                current, _, rest = line.partition(" ")
                fields[current] = ast.literal_eval(rest)
        if fields.get("msgid") and fields.get("msgstr"):
            catalog[fields["msgid"]] = fields["msgstr"]
    return catalog


def fill(pattern, arguments):
    """`pattern` with %1 .. %9 replaced by `arguments`, as the program fills its texts."""
    return re.sub(r"%([1-9])", lambda m: arguments[int(m.group(1)) - 1], pattern)


def run_loop(seconds, until):
    """Runs the event loop until `until()` or for `seconds`."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline and not until():
        context.iteration(False)
        time.sleep(0.01)


def start(program, arguments, caption):
    """The program started with `arguments`, and its main window named `caption` once on the bus (None if never)."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    app_process = subprocess.Popen([program, *arguments], env=env)
    window = None
    deadline = time.monotonic() + 20
    while window is None and time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for n in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(n)
            if app is not None and app.get_process_id() == app_process.pid:
                window = named(app, caption)
        if window is None:
            time.sleep(0.2)
    if window is None:
        print(f"FAIL: the main window ({' '.join(arguments)}) never reached the accessibility bus", file=sys.stderr)
    return app_process, window


def check_language(program, code, catalog):
    """The names a screen reader reads in `code`, started with --language, as `catalog` translates them."""
    def tr(english):
        return catalog.get(english, english)

    Role = Atspi.Role
    app_process, window = start(program, ["--language", code], tr(CAPTION))
    try:
        if window is None:
            failures.append(f"{code}: no window")
            return
        # Only what the catalog translates proves anything.
        for english in [CAPTION, "Simulate", DIAGRAM, "Recombination fraction (theta)", "The founder."]:
            check(tr(english) != english, f"{code}: the catalog does not translate {english!r}")
        edits = {n.get_name() for n in find(window, lambda n: n.get_role() in (Role.ENTRY, Role.TEXT))}
        for english in ["Recombination fraction (theta)", "Number of recombinants", "Count of haplotype d m"]:
            check(tr(english) in edits, f"{code}: no edit named {tr(english)!r}; edits: {sorted(edits)}")
        simulate = named(window, tr("Simulate"), Role.PUSH_BUTTON)
        check(simulate is not None, f"{code}: no button named {tr('Simulate')!r}")
        diagram = named(window, tr(DIAGRAM))
        check(diagram is not None, f"{code}: no diagram named {tr(DIAGRAM)!r}")
        if simulate is None or diagram is None:
            return
        check(diagram.get_description() == tr("No pedigree simulated yet"),
              f"{code}: summary before a press: {diagram.get_description()!r}")

        events = []
        listener = Atspi.EventListener.new(lambda e: events.append((e.source, e.detail1)))
        listener.register("object:state-changed:showing")
        press(simulate)
        shown = lambda: [source for source, detail in events if detail == 1 and source.get_role() == Role.NOTIFICATION]
        run_loop(10, lambda: shown())
        listener.deregister("object:state-changed:showing")

        # The announcement: the catalog's sentence filled with what the boxes and labels show.
        boxes = {n.get_name(): text_of(n) for n in find(window, lambda n: n.get_role() in (Role.ENTRY, Role.TEXT))}
        chi_caption = tr("chi-square = %1").split("%1")[0]
        rf = [n.get_name() for n in find(window, lambda n: n.get_name().startswith("RF = "))]
        chi = [n.get_name() for n in find(window, lambda n: n.get_name().startswith(chi_caption))]
        check(len(rf) == 1 and len(chi) == 1, f"{code}: no RF or chi-square label after the press")
        notifications = shown()
        check(len(notifications) == 1, f"{code}: {len(notifications)} notifications shown for one press")
        if rf and chi and notifications:
            counts = [boxes.get(tr(name), "?") for name in
                      ["Number of recombinants", "Number of nonrecombinants", "Count of haplotype D M",
                       "Count of haplotype D m", "Count of haplotype d M", "Count of haplotype d m"]]
            pattern = tr("%1 recombinants, %2 nonrecombinants, RF = %3; haplotypes D M %4, D m %5, d M %6, "
                         "d m %7; chi-square = %8, %9")
            chi_number = chi[0][len(chi_caption):]
            separator = "," if "," in rf[0] else "."
            verdict = fill(tr("above the 5% line %1: association detected" if float(chi_number.replace(",", "."))
                              > 3.841 else "below the 5% line %1: not detected"), ["3" + separator + "84"])
            expected = fill(pattern, counts[:2] + [rf[0][len("RF = "):]] + counts[2:] + [chi_number, verdict])
            check(notifications[0].get_name() == expected,
                  f"{code}: announcement {notifications[0].get_name()!r}, expected {expected!r}")
            print(f"{code} announcement: {notifications[0].get_name()}")

        diagram.clear_cache()
        names = [c.get_name() for c in (diagram.get_child_at_index(n) for n in range(diagram.get_child_count()))
                 if c is not None and c.get_role() == Role.LIST_ITEM]
        expected = tr("The founder.") + " " + fill(tr("Maternal chromosome %1 %2, paternal chromosome %3 %4."),
                                                   ["D", "M", "d", "m"])
        check(len(names) == 63 and names[0] == expected,
              f"{code}: {len(names)} individuals, the founder reads {names[:1]!r}, expected {expected!r}")
        recombinant = re.compile(re.sub(r"%[1-9]", "[DdMm]", re.escape(
            tr("Maternal chromosome %1 %2, recombinant; paternal chromosome %3 %4."))) + "$")
        ringed = sum(1 for name in names if recombinant.search(name))
        check(diagram.get_description() == fill(tr("%1 of %2 transmissions recombinant"), [str(ringed), "62"]),
              f"{code}: summary {diagram.get_description()!r} with {ringed} ringed")
    finally:
        app_process.terminate()
        app_process.wait(10)


def check_classroom(program):
    """The classroom window beside the lesson's: every control named, each chart and its table on the bus."""
    Role = Atspi.Role
    app_process, window = start(program, ["--classroom"], CAPTION)
    try:
        if window is None:
            failures.append("classroom: no main window")
            return
        classroom = None
        deadline = time.monotonic() + 20
        while classroom is None and time.monotonic() < deadline:
            app = window.get_application()
            app.clear_cache()
            classroom = named(app, "For the classroom", Role.FRAME)
            if classroom is None:
                run_loop(0.2, lambda: False)
        check(classroom is not None, "classroom: no frame named 'For the classroom'")
        if classroom is None:
            return
        # The buttons that open a chart's table stay down while it shows:
        # Qt gives such a button the check box's role, checked while open.
        buttons = {n.get_name() for n in find(classroom, lambda n: n.get_role() in
                   (Role.PUSH_BUTTON, Role.CHECK_BOX))}
        for name in ["Save history as CSV...", "Save LOD scores as CSV...", "LOD scores as a table", "Copy link",
                     "Open link...", "Make exercise link", "Run", "Cancel",
                     "Show the numbers as a table: Pooled history, latest press first",
                     "Show the numbers as a table: Power after N pooled pedigrees"]:
            check(name in buttons, f"classroom: no button named {name!r}; buttons: {sorted(buttons)}")
        edits = {n.get_name() for n in find(classroom, lambda n: n.get_role() in (Role.ENTRY, Role.TEXT))}
        for name in ["Hidden theta", "Exercise link", "theta", "N", "R"]:
            check(name in edits, f"classroom: no edit named {name!r}; edits: {sorted(edits)}")
        for name in ["Pooled RF press by press", "Pooled chi-square press by press", "Pooled LOD score against theta",
                     "Power curves", "Progress of the power run"]:
            check(named(classroom, name) is not None, f"classroom: nothing named {name!r}")
        unnamed = [n.get_role_name() for n in find(classroom, lambda n: n.get_role() in
                   (Role.PUSH_BUTTON, Role.CHECK_BOX, Role.ENTRY, Role.TEXT, Role.TABLE, Role.PROGRESS_BAR)
                   and not n.get_name())]
        check(not unnamed, f"classroom: unnamed controls {unnamed}")

        # A press in the lesson's window reaches the classroom's LOD curve and its table.
        press(named(window, "Simulate", Role.PUSH_BUTTON))
        press(named(classroom, "LOD scores as a table", Role.CHECK_BOX))
        table = None
        deadline = time.monotonic() + 10
        while table is None and time.monotonic() < deadline:
            run_loop(0.2, lambda: False)
            classroom.clear_cache()
            table = named(classroom, "Pooled LOD score at each theta from 0 to 0.5", Role.TABLE)
        check(table is not None, "classroom: the LOD table is not on the bus")
        if table is not None:
            rows = Atspi.Table.get_n_rows(table)
            check(rows == 52, f"classroom: the LOD table has {rows} rows, not 52")
            head = Atspi.Table.get_column_header(table, 1)
            check(head is not None and head.get_name() == "LOD", "classroom: the LOD table's column is not 'LOD'")
        summary = find(classroom, lambda n: n.get_name().startswith("Maximum LOD "))
        check(len(summary) == 1, "classroom: no LOD sentence after a press")
        if summary:
            print(f"classroom LOD sentence: {summary[0].get_name()}")
    finally:
        app_process.terminate()
        app_process.wait(10)


def main():
    program = sys.argv[1]
    catalogs = sys.argv[2]
    app_process, window = start(program, [], CAPTION)
    try:
        if window is None:
            return 1
        check(window.get_role() == Atspi.Role.FRAME, f"main window's role is {window.get_role_name()}, not frame")

        # Each edit is named by its visible label, the haplotype cells apart.
        Role = Atspi.Role
        edits = {n.get_name() for n in find(window, lambda n: n.get_role() in (Role.ENTRY, Role.TEXT))}
        for name in ["Recombination fraction (theta)", "Number of recombinants", "Number of nonrecombinants",
                     "Count of haplotype D M", "Count of haplotype D m", "Count of haplotype d M",
                     "Count of haplotype d m"]:
            check(name in edits, f"no edit named {name!r}; edits: {sorted(edits)}")
        check(named(window, "chi-square = ") is not None, "the chi-square label is not named chi-square")
        superscript = named(window, "2", Role.LABEL)
        check(superscript is None or not superscript.get_state_set().contains(Atspi.StateType.VISIBLE),
              "the superscript 2 is read on its own")

        diagram = named(window, DIAGRAM)
        check(diagram is not None, "no diagram on the bus")
        if diagram is None:
            return 1

        def individuals():
            diagram.clear_cache()
            return [c for c in (diagram.get_child_at_index(n) for n in range(diagram.get_child_count()))
                    if c is not None and c.get_role() == Role.LIST_ITEM]

        before = individuals()
        check(len(before) == 63, f"{len(before)} individuals before a press, not 63")
        check(diagram.get_description() == "No pedigree simulated yet",
              f"summary before a press: {diagram.get_description()!r}")

        # A press: the announcement arrives once, as a notification shown.
        events = []
        listener = Atspi.EventListener.new(lambda e: events.append((e.source, e.detail1)))
        listener.register("object:state-changed:showing")
        # As a student at the keyboard: the window takes the focus, which
        # starts on Simulate, and Space presses it.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{CAPTION}$",
                        "windowfocus", "--sync"], check=True, timeout=20, stdout=subprocess.DEVNULL)
        simulate = named(window, "Simulate", Role.PUSH_BUTTON)
        run_loop(5, lambda: simulate.get_state_set().contains(Atspi.StateType.FOCUSED))
        subprocess.run(["xdotool", "key", "space"], check=True, timeout=20)
        shown = lambda: [source for source, detail in events if detail == 1 and source.get_role() == Role.NOTIFICATION]
        run_loop(10, lambda: shown())
        run_loop(0.5, lambda: False)  # and nothing more
        listener.deregister("object:state-changed:showing")

        boxes = {n.get_name(): text_of(n) for n in find(window, lambda n: n.get_role() in (Role.ENTRY, Role.TEXT))}
        rf = [n for n in find(window, lambda n: n.get_name().startswith("RF = "))]
        chi = [n for n in find(window, lambda n: n.get_name().startswith("chi-square = "))]
        check(len(rf) == 1 and len(chi) == 1, "no RF or chi-square label after the press")
        recombinants = boxes["Number of recombinants"]
        expected = (f"{recombinants} recombinants, {boxes['Number of nonrecombinants']} nonrecombinants, "
                    f"{rf[0].get_name()}; haplotypes D M {boxes['Count of haplotype D M']}, "
                    f"D m {boxes['Count of haplotype D m']}, d M {boxes['Count of haplotype d M']}, "
                    f"d m {boxes['Count of haplotype d m']}; {chi[0].get_name()}, "
                    + ("above the 5% line 3.84: association detected"
                       if float(chi[0].get_name().split()[-1]) > 3.841 else "below the 5% line 3.84: not detected"))
        notifications = shown()
        check(len(notifications) == 1, f"{len(notifications)} notifications shown for one press")
        if notifications:
            check(notifications[0].get_name() == expected,
                  f"announcement {notifications[0].get_name()!r}, expected {expected!r}")
            status_line = notifications[0].get_parent()
            check(status_line.get_role() == Role.STATUS_BAR and status_line.get_parent().get_name() == CAPTION,
                  "the notification is not in the main window's status line")
            print(f"announcement: object:state-changed:showing (detail1 1) on a "
                  f"{notifications[0].get_role_name()} named: {notifications[0].get_name()}")

        # The first press pools nothing yet: the rings are the recombinants.
        after = [n.get_name() for n in individuals()]
        check(len(after) == 63, f"{len(after)} individuals after a press, not 63")
        pattern = re.compile(r"^(The founder\.|Generation [1-5], number \d+, daughter [12] of "
                             r"(the founder|generation [0-4] number \d+)\.) Maternal chromosome [Dd] [Mm]"
                             r"(, recombinant;|,) paternal chromosome [Dd] [Mm]\.$")
        check(all(pattern.match(name) for name in after), f"unexpected individual texts: {after[:3]}")
        check(after[0] == "The founder. Maternal chromosome D M, paternal chromosome d m.",
              f"founder reads {after[0]!r}")
        ringed = sum("recombinant;" in name for name in after)
        check(str(ringed) == recombinants, f"{ringed} individuals recombinant, rbox shows {recombinants}")
        check(diagram.get_description() == f"{ringed} of 62 transmissions recombinant",
              f"summary {diagram.get_description()!r}")

        # Under the cover only generation 5 is there to read.
        press(named(window, "Hide ancestors", Role.PUSH_BUTTON))
        run_loop(0.5, lambda: False)
        covered = [n.get_name() for n in individuals()]
        check(len(covered) == 32 and all(name.startswith("Generation 5,") for name in covered),
              f"{len(covered)} individuals under the cover: {covered[:2]}")
        last = sum("recombinant;" in name for name in covered)
        check(diagram.get_description() == f"{last} of 32 transmissions recombinant",
              f"summary under the cover {diagram.get_description()!r}")
        press(named(window, "Show ancestors", Role.PUSH_BUTTON))
        run_loop(0.5, lambda: False)
        check(len(individuals()) == 63, "the cover taken away does not give back all 63 individuals")

        # A failed press: the message box cuts a long message short, its
        # description reads it whole.
        theta_text = "0.2" + "x" * 300
        theta = named(window, "Recombination fraction (theta)")
        Atspi.EditableText.set_text_contents(theta, theta_text)
        subprocess.run(["xdotool", "key", "space"], check=True, timeout=20)
        message = f"'{theta_text}' is not a valid floating point value."
        box = None
        deadline = time.monotonic() + 10
        while box is None and time.monotonic() < deadline:
            run_loop(0.2, lambda: False)
            app = window.get_application()
            app.clear_cache()
            boxes = [n for n in walk(app) if n.get_role() in (Role.ALERT, Role.DIALOG)]
            box = boxes[0] if boxes else None
        check(box is not None, "no message box after a failed press")
        if box is not None:
            check(box.get_description() == message, f"message box description {box.get_description()[:80]!r}...")
            print(f"message box: {box.get_role_name()} {box.get_name()!r}, description of {len(box.get_description())} characters")
        subprocess.run(["xdotool", "key", "Return"], check=True, timeout=20)
        run_loop(5, lambda: simulate.get_state_set().contains(Atspi.StateType.FOCUSED))
        check(simulate.get_state_set().contains(Atspi.StateType.FOCUSED), "the focus does not return to Simulate")

        # The instructions window: a frame of its own with its text named.
        press(named(window, "Instructions", Role.PUSH_BUTTON))
        memo = None
        deadline = time.monotonic() + 10
        while memo is None and time.monotonic() < deadline:
            run_loop(0.2, lambda: False)
            app = window.get_application()
            app.clear_cache()
            frame = named(app, "Instructions", Role.FRAME)
            memo = (find(frame, lambda n: n.get_name() == "Instructions" and n.get_role() != Role.FRAME) or [None])[0] \
                if frame else None
        check(memo is not None, "the instructions text is not named")
    finally:
        app_process.terminate()
        app_process.wait(10)
    for code in ["de", "zh_CN"]:
        check_language(program, code, read_catalog(os.path.join(catalogs, code + ".po")))
    check_classroom(program)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
