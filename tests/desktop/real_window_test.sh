#!/usr/bin/env bash
# Drives the built desktop program on a private Xvfb display under openbox the
# way a student would: waits for the main window, presses "Simulate" with the
# keyboard, reads the pedigree off a screenshot, opens, minimises, restores
# and closes the instructions window, then closes the main window with a real
# close request and expects exit code 0; last, under an openbox theme with a
# tall title bar, checks that "Close" stays whole.
#
# usage: real_window_test.sh LINKAGE-DEMO SEND-CLOSE-REQUEST
#
# The first press from start-up always draws the same pedigree (the random
# source starts from the same state in every run), so its glyph colours and
# rings are known in advance and listed below.
set -uo pipefail

program=${1:?usage: real_window_test.sh LINKAGE-DEMO SEND-CLOSE-REQUEST}
close_request=${2:?usage: real_window_test.sh LINKAGE-DEMO SEND-CLOSE-REQUEST}

readonly caption='Linkage & Linkage Disequilibrium'
readonly client_width=801 client_height=397

work=$(mktemp -d "${TMPDIR:-/tmp}/real-window-test.XXXXXX")
app_pid=''
source "$(dirname "$0")/../../scripts/xvfb-session.sh"

# Every exit path, failures and signals included, stops what this script
# started and removes its scratch files.
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "real-window test: interrupted" >&2; exit 1' INT TERM HUP PIPE

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/app.log" ]; then
        echo "--- output of linkage-demo ---" >&2
        cat "$work/app.log" >&2
    fi
    exit 1
}

for tool in xdotool xprop xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh tests installs it)"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$close_request" ] || fail "no close-request helper at $close_request"

xvfb_start "$work" 1024x768 2>"$work/start.log" || fail "$(cat "$work/start.log")"
# A real window manager frames, places, minimises and activates the windows
# as a student's desktop does.
window_manager_start 2>"$work/start.log" || fail "$(cat "$work/start.log")"

"$program" >"$work/app.log" 2>&1 &
app_pid=$!

# find_window NAME SECONDS: id of the first mapped window with exactly that
# caption, waiting up to SECONDS for it; gives up at once if the program ends.
find_window() {
    local name=$1 deadline=$((SECONDS + $2)) id
    while :; do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$app_pid" 2>/dev/null || return 1
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# window_gone NAME SECONDS: waits until no mapped window has that caption.
window_gone() {
    local name=$1 deadline=$((SECONDS + $2))
    while xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

if ! main_window=$(find_window "$caption" 20); then
    kill -0 "$app_pid" 2>/dev/null || fail "linkage-demo exited before showing its window"
    fail "no window captioned \"$caption\" appeared within 20 s"
fi

# The window manager frames the window; inside the frame the client area
# keeps the designed size.
eval "$(xdotool getwindowgeometry --shell "$main_window")"
[ "$WIDTH" = "$client_width" ] && [ "$HEIGHT" = "$client_height" ] ||
    fail "client area is ${WIDTH}x${HEIGHT}, designed ${client_width}x${client_height}"

# screenshot FILE: the main window's client area as one "x y RRGGBB" line per
# pixel, which awk reads far faster than ImageMagick answers pixel queries.
screenshot() {
    import -window "$main_window" "$work/shot.png" 2>>"$work/import.log" || return 1
    convert "$work/shot.png" -depth 8 rgb:- | od -An -v -tx1 -w3 |
        awk -v width="$client_width" '{ n = NR - 1; print n % width, int(n / width), toupper($1 $2 $3) }' >"$1"
}

# pixel_at FILE X Y
pixel_at() { awk -v x="$2" -v y="$3" '$1 == x && $2 == y { print $3; exit }' "$1"; }

# wait_for_pixel FILE X Y RRGGBB SECONDS: takes screenshots until the pixel
# shows the colour, leaving the last screenshot in FILE.
wait_for_pixel() {
    local file=$1 x=$2 y=$3 want=$4 deadline=$((SECONDS + $5)) got=''
    while :; do
        screenshot "$file" && got=$(pixel_at "$file" "$x" "$y")
        [ "$got" = "$want" ] && return 0
        [ "$SECONDS" -ge "$deadline" ] && { echo "$got"; return 1; }
        sleep 0.2
    done
}

# The first pedigree after start-up at theta 0.2, one generation per line:
# each individual's chromosome 1 and chromosome 2, disease allele first,
# upper case drawn red and lower case white.
first_pedigree='DM/dm
Dm/dM DM/DM
Dm/DM Dm/DM DM/dM DM/dM
Dm/DM DM/DM DM/dm Dm/dM DM/dM dM/dm dM/dM dM/dm
DM/dM Dm/Dm DM/dm DM/dm dm/DM dm/dm dM/Dm Dm/DM dM/DM DM/dM dm/dm dM/DM dM/dM dM/dM dM/dM dm/DM
dM/dM DM/DM Dm/dM Dm/dm dm/Dm dm/dM DM/DM dm/Dm DM/dM DM/Dm dm/dM dm/DM dM/dm dM/DM DM/DM DM/DM dM/dM DM/Dm DM/dm DM/dm dm/DM dm/dm DM/dM dM/dM dM/DM dM/DM dM/dM dM/dM dM/dm dM/dm dm/dm dm/dm'
# Daughters (generation_position) whose maternal transmission was recombinant
# in that pedigree.
first_rings='1_1 3_5 3_6 4_4 4_10 4_11 4_12 4_16 5_23 5_25'

# Client coordinates of the top-left corner of individual (g, i)'s 2 x 2
# glyph block; generation 5's daughter pairs alternate between two rows.
readonly awk_block_origin='
function block_origin(g, i,    p) {
    if (g == 0) { ox = 392; oy = 56 }
    else if (g == 1) { ox = 192 + 384 * (i - 1); oy = 88 }
    else if (g == 2) { ox = 104 + 192 * (i - 1); oy = 120 }
    else if (g == 3) { ox = 56 + 96 * (i - 1); oy = 152 }
    else if (g == 4) { ox = 32 + 48 * (i - 1); oy = 184 }
    else { p = int((i - 1) / 2); ox = 16 + 48 * p + 32 * ((i - 1) % 2); oy = p % 2 ? 248 : 216 }
}'

# glyph_expectations [white]: "name x y RRGGBB" for the centres of all 252
# glyphs; with "white" every glyph is expected white, as before any press.
glyph_expectations() {
    awk -v all_white="${1:-}" "$awk_block_origin"'
        function colour(allele) { return all_white == "" && allele ~ /[A-Z]/ ? "FF0000" : "FFFFFF" }
        { g = NR - 1
          for (i = 1; i <= NF; ++i) {
              block_origin(g, i)
              name = g == 0 ? "g0" : "g" g "_" i
              print name "_d1", ox + 4,  oy + 4,  colour(substr($i, 1, 1))
              print name "_m1", ox + 4,  oy + 12, colour(substr($i, 2, 1))
              print name "_d2", ox + 12, oy + 4,  colour(substr($i, 4, 1))
              print name "_m2", ox + 12, oy + 12, colour(substr($i, 5, 1))
          } }' <<<"$first_pedigree"
}

# check_glyphs EXPECTATIONS PIXELS: prints every glyph whose centre differs.
check_glyphs() {
    awk 'NR == FNR { want[$2 " " $3] = $4; name[$2 " " $3] = $1; next }
         ($1 " " $2) in want { got[$1 " " $2] = $3 }
         END { bad = 0
               for (k in want) if (got[k] != want[k]) {
                   printf "  %s at %s: %s, expected %s\n", name[k], k, got[k], want[k]; ++bad }
               exit (bad > 0) }' "$1" "$2"
}

# check_rings BEFORE AFTER: a ring shows as changed pixels in a margin around
# its glyph block (drawn 5 pixels outside the block, give or take one), and
# nothing else in that margin changes with a press. Prints every ring whose
# visibility differs from the first pedigree's recombinants.
check_rings() {
    awk -v shown="$first_rings" "$awk_block_origin"'
        NR == FNR { before[$1 " " $2] = $3; next }
        before[$1 " " $2] != $3 { changed_x[++n] = $1; changed_y[n] = $2 }
        END {
            split(shown, list, " ")
            for (k in list) expect[list[k]] = 1
            bad = 0
            for (g = 1; g <= 5; ++g) for (i = 1; i <= 2 ^ g; ++i) {
                block_origin(g, i)
                count = 0
                for (c = 1; c <= n; ++c) {
                    x = changed_x[c]; y = changed_y[c]
                    if (x >= ox - 6 && x <= ox + 21 && y >= oy - 6 && y <= oy + 21 &&
                        !(x >= ox && x < ox + 16 && y >= oy && y < oy + 16)) ++count
                }
                ring = g "_" i
                if ((ring in expect) && count < 20) {
                    printf "  r%s should show, %d pixels changed around its block\n", ring, count; ++bad }
                if (!(ring in expect) && count >= 5) {
                    printf "  r%s should stay hidden, %d pixels changed around its block\n", ring, count; ++bad }
            }
            exit (bad > 0) }' "$1" "$2"
}

# A red founder circle marks the first press as painted; before it, a white
# one marks the start-up picture as painted.
founder_x=$((392 + 4)) founder_y=$((56 + 4))
got=$(wait_for_pixel "$work/before.txt" "$founder_x" "$founder_y" FFFFFF 10) ||
    fail "main window not painted within 10 s: g0_d1 shows '$got', expected white"
glyph_expectations white >"$work/white.txt"
check_glyphs "$work/white.txt" "$work/before.txt" >"$work/report" ||
    fail "glyphs not all white before the first press:
$(cat "$work/report")"

# The focused control shows its mark from the start, before any Tab: the
# highlight-coloured outline round "Simulate" (75 x 25 at (8, 8)), and none
# round "Hide ancestors" (97 x 25 at (406, 8)).
readonly focus_colour=26709E
count_colour() {
    awk -v c="$2" -v l="$3" -v t="$4" -v r="$5" -v b="$6" \
        '$3 == c && $1 >= l && $1 <= r && $2 >= t && $2 <= b { ++n } END { print n + 0 }' "$1"
}
marked=$(count_colour "$work/before.txt" "$focus_colour" 8 8 82 32)
unmarked=$(count_colour "$work/before.txt" "$focus_colour" 406 8 502 32)
[ "$marked" -ge 100 ] && [ "$unmarked" -eq 0 ] ||
    fail "no focus mark on Simulate at start: $marked marked pixels on it, $unmarked on Hide ancestors"

# Return presses the focused button, here "Simulate", as Space would.
xdotool windowactivate --sync "$main_window" key Return || fail "xdotool could not press Return"
got=$(wait_for_pixel "$work/after.txt" "$founder_x" "$founder_y" FF0000 10) ||
    fail "founder's g0_d1 still '$got' 10 s after Return on Simulate, expected red"

glyph_expectations >"$work/first.txt"
check_glyphs "$work/first.txt" "$work/after.txt" >"$work/report" ||
    fail "glyph colours differ from the first pedigree:
$(cat "$work/report")"
check_rings "$work/before.txt" "$work/after.txt" >"$work/report" ||
    fail "rings differ from the first pedigree's recombinants:
$(cat "$work/report")"
echo "first pedigree: 252 glyphs and 62 rings as expected"

press_instructions() {
    xdotool mousemove --window "$main_window" $((710 + 73 / 2)) $((8 + 25 / 2)) click 1 ||
        fail "xdotool could not click Instructions"
}

# outer_geometry WINDOW, from the tests' shared helpers.
source "$(dirname "${BASH_SOURCE[0]}")/window_geometry.sh"

# wait_for_outer WINDOW GEOMETRY SECONDS: the window manager frames a window
# shortly after it is mapped.
wait_for_outer() {
    local deadline=$((SECONDS + $3)) got
    while :; do
        got=$(outer_geometry "$1")
        [ "$got" = "$2" ] && return 0
        [ "$SECONDS" -ge "$deadline" ] && { echo "$got"; return 1; }
        sleep 0.1
    done
}

# wm_state WINDOW: Normal, Iconic or Withdrawn, as the window manager keeps it.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'; }

wait_for_state() {
    local deadline=$((SECONDS + $3))
    until [ "$(wm_state "$1")" = "$2" ]; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

press_instructions
instructions=$(find_window Instructions 10) || fail "\"Instructions\" opened no window within 10 s"

# The framed window has the designed outer size at the designed place,
# whatever the frame (openbox's is 1 pixel at the sides and 20 on top).
got=$(wait_for_outer "$instructions" "284 244 432 297" 5) ||
    fail "instructions window's outer geometry is '$got' (left top width height), expected '284 244 432 297'"
echo "instructions window framed at 284,244, outer size 432 x 297"

# Both windows carry the program's icon (its light blue ground, ffdde7f0),
# not the toolkit's.
for window in "$main_window" "$instructions"; do
    icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON | tr ', ' '\n\n')
    grep -qx "$((0xffdde7f0))" <<<"$icon" || fail "window $window does not carry the program's icon"
done

# Enter on the keypad presses the focused "Close", as Space would.
[ "$(xdotool getactivewindow)" = "$instructions" ] || fail "the instructions window is not in front after Instructions"
xdotool key KP_Enter || fail "xdotool could not press Enter"
window_gone Instructions 10 || fail "Enter on Close left the instructions window open"

# Minimised, it comes back, in front, at the next press of Instructions.
press_instructions
find_window Instructions 10 >/dev/null || fail "\"Instructions\" did not show its window again"
xdotool windowminimize "$instructions" || fail "xdotool could not minimise the instructions window"
wait_for_state "$instructions" Iconic 10 || fail "openbox did not minimise the instructions window"
xdotool windowactivate --sync "$main_window" || fail "xdotool could not activate the main window"
press_instructions
wait_for_state "$instructions" Normal 10 || fail "\"Instructions\" left the minimised window $(wm_state "$instructions")"
for _ in $(seq 50); do
    [ "$(xdotool getactivewindow)" = "$instructions" ] && break
    sleep 0.1
done
[ "$(xdotool getactivewindow)" = "$instructions" ] || fail "the restored instructions window is not in front"
echo "instructions window restored from minimised and brought to the front"

# Closing the instructions window only hides it; the program runs on.
"$close_request" "$instructions" || fail "could not ask the instructions window to close"
window_gone Instructions 10 || fail "the instructions window stayed open after a close request"
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "closing the instructions window ended the program"

# Closing the main window ends the program with code 0, also while the
# instructions window shows.
close_main_window() {
    "$close_request" "$main_window" || fail "could not ask the main window to close"
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "linkage-demo still running 10 s after its main window was asked to close"
    wait "$app_pid"
    status=$?
    app_pid=''
    [ "$status" -eq 0 ] || fail "linkage-demo exited with code $status after closing its main window, expected 0"
}
press_instructions
find_window Instructions 10 >/dev/null || fail "\"Instructions\" did not show its window again"
close_main_window
echo "closed with exit code 0"

# Under a title bar far taller than the designed frame, the inside keeps the
# least size that shows "Close" whole (75 x 25 at (344, 240), 5 pixels of
# air) and the window grows instead.
window_manager_stop
window_manager_start "$(dirname "$0")/tall_title_openbox.xml" 2>"$work/start.log" || fail "$(cat "$work/start.log")"
"$program" >"$work/app.log" 2>&1 &
app_pid=$!
main_window=$(find_window "$caption" 20) || fail "no main window under the tall title bar"
press_instructions
instructions=$(find_window Instructions 10) || fail "\"Instructions\" opened no window under the tall title bar"
inside=''
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$instructions")"
    inside="${WIDTH}x${HEIGHT}"
    [ "$inside" = 430x270 ] && break
    sleep 0.1
done
[ "$inside" = 430x270 ] || fail "under a tall title bar the instructions window's inside is $inside, expected 430x270"
read -r _ _ outer_width outer_height < <(outer_geometry "$instructions")
echo "tall title bar: inside 430 x 270, outer ${outer_width} x ${outer_height}, Close whole"
close_main_window
echo "PASS"
