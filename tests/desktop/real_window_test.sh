#!/usr/bin/env bash
# Drives the built desktop program on a private Xvfb display the way a student
# would: waits for the main window, clicks "Simulate", reads the pedigree off
# a screenshot, opens and closes the instructions window, then closes the main
# window with a real close request and expects exit code 0.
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
xvfb_pid=''
app_pid=''

# Every exit path, failures and signals included, stops what this script
# started and removes its scratch files.
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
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

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh installs it)"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$close_request" ] || fail "no close-request helper at $close_request"

# Xvfb picks a free display number itself and reports it once it accepts
# connections, so parallel test runs never collide.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb reported no display within 10 s"
export DISPLAY=":$(head -n 1 "$work/display")"

# Pixel positions hold at 96 dpi and scale 1, and "0.2" must parse, whatever
# the calling environment says.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
      QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_STYLE_OVERRIDE WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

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

# Without a window manager there is no frame, so the X window is the client
# area and its geometry must be the designed one.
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

# "Simulate" is the 75 x 25 button at (8, 8) on the panel at the client
# origin; click its middle.
xdotool mousemove --window "$main_window" $((8 + 75 / 2)) $((8 + 25 / 2)) click 1 ||
    fail "xdotool could not click Simulate"
got=$(wait_for_pixel "$work/after.txt" "$founder_x" "$founder_y" FF0000 10) ||
    fail "founder's g0_d1 still '$got' 10 s after clicking Simulate, expected red"

glyph_expectations >"$work/first.txt"
check_glyphs "$work/first.txt" "$work/after.txt" >"$work/report" ||
    fail "glyph colours differ from the first pedigree:
$(cat "$work/report")"
check_rings "$work/before.txt" "$work/after.txt" >"$work/report" ||
    fail "rings differ from the first pedigree's recombinants:
$(cat "$work/report")"
echo "first pedigree: 252 glyphs and 62 rings as expected"

# Closing the instructions window only hides it; the program runs on.
xdotool mousemove --window "$main_window" $((710 + 73 / 2)) $((8 + 25 / 2)) click 1 ||
    fail "xdotool could not click Instructions"
instructions=$(find_window Instructions 10) || fail "\"Instructions\" opened no window within 10 s"
"$close_request" "$instructions" || fail "could not ask the instructions window to close"
window_gone Instructions 10 || fail "the instructions window stayed open after a close request"
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "closing the instructions window ended the program"

# Closing the main window ends the program with code 0, also while the
# instructions window shows.
xdotool mousemove --window "$main_window" $((710 + 73 / 2)) $((8 + 25 / 2)) click 1 ||
    fail "xdotool could not click Instructions"
find_window Instructions 10 >/dev/null || fail "\"Instructions\" did not show its window again"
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
echo "closed with exit code 0"
echo "PASS"
