#!/usr/bin/env bash
# The desktop program asked for more scale than a 1280 x 800 screen holds,
# on a private Xvfb display under openbox: with QT_SCALE_FACTOR=2, with
# Xft.dpi 192, and with QT_SCALE_FACTOR=1.5 (which fits). Each time the main
# window and its frame must lie inside the screen at the largest quarter-step
# scale that fits, and the instructions window, opened from the keyboard,
# too. A factor that is no scale (0, nan, -inf, -1) or too small to read
# (1e-9, 0.5) is replaced by the fitting scale, at 96 and at 192 dpi. The 96-dpi window at scale 1 is checked by real_window_test.sh.
#
# usage: screen_fit_test.sh LINKAGE-DEMO
set -uo pipefail

program=${1:?usage: screen_fit_test.sh LINKAGE-DEMO}
readonly caption='Linkage & Linkage Disequilibrium'
readonly screen_width=1280 screen_height=800

work=$(mktemp -d "${TMPDIR:-/tmp}/screen-fit-test.XXXXXX")
app_pid=''
source "$(dirname "$0")/../../scripts/xvfb-session.sh"

stop_app() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    app_pid=''
}
cleanup() {
    stop_app
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "screen-fit test: interrupted" >&2; exit 1' INT TERM HUP PIPE

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/app.log" ] && { echo "--- output of linkage-demo ---" >&2; cat "$work/app.log" >&2; }
    exit 1
}

for tool in xdotool xprop xwininfo xrdb; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh tests installs it)"
done
[ -x "$program" ] || fail "no program at $program"

xvfb_start "$work" "${screen_width}x${screen_height}" 2>"$work/start.log" || fail "$(cat "$work/start.log")"
window_manager_start 2>"$work/start.log" || fail "$(cat "$work/start.log")"

find_window() {
    local name=$1 deadline=$((SECONDS + $2)) id
    while :; do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# outer_geometry WINDOW, from the tests' shared helpers.
source "$(dirname "${BASH_SOURCE[0]}")/window_geometry.sh"

# inside_screen WINDOW WHAT: the framed window lies wholly on the screen,
# once the window manager has framed and placed it.
inside_screen() {
    local deadline=$((SECONDS + 5)) x y w h
    while :; do
        read -r x y w h <<<"$(outer_geometry "$1")"
        if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le $screen_width ] && [ $((y + h)) -le $screen_height ] &&
           xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            echo "$x $y $w $h"
            return 0
        fi
        [ "$SECONDS" -ge "$deadline" ] && fail "$2 at ${w}x${h}+${x}+${y} leaves the ${screen_width}x${screen_height} screen"
        sleep 0.1
    done
}

# check CASE EXPECTED-CLIENT-WIDTH ENV...: starts the program with ENV, checks
# both windows, and stops it.
check() {
    local name=$1 want_width=$2
    shift 2
    env "$@" "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    local main_window form2 outer
    main_window=$(find_window "$caption" 20) || fail "$name: no main window within 20 s"
    outer=$(inside_screen "$main_window" "$name: the main window")
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    # 801 design pixels at the fitting scale; Qt rounds half pixels either way.
    [ $((WIDTH - want_width)) -le 1 ] && [ $((want_width - WIDTH)) -le 1 ] ||
        fail "$name: client area ${WIDTH}x${HEIGHT}, expected a width of $want_width"
    echo "$name: main window client ${WIDTH}x${HEIGHT}, framed ${outer// /,}"
    # Every control is on the screen, so the keyboard reaches "Instructions"
    # (Tab order: Simulate, theta, Hide ancestors, Clear values, Instructions).
    xdotool windowactivate --sync "$main_window" key Tab Tab Tab Tab space || fail "$name: xdotool could not type"
    form2=$(find_window Instructions 10) || fail "$name: the instructions window did not open"
    outer=$(inside_screen "$form2" "$name: the instructions window")
    echo "$name: instructions window framed ${outer// /,}"
    stop_app
}

# replaced FACTOR EXPECTED-CLIENT-WIDTH: a factor that is no scale, or one
# too small to read, is replaced by the scale that fits, and the program
# says so in exactly one line.
replaced() {
    check "QT_SCALE_FACTOR=$1" "$2" "QT_SCALE_FACTOR=$1"
    local said
    said=$(grep -c '^linkage-demo: QT_SCALE_FACTOR is not a finite number above 0' "$work/app.log")
    [ "$said" = 1 ] || fail "QT_SCALE_FACTOR=$1: said $said times that the factor was replaced"
}

# 801 x 397 at 2 needs 1602 x 794 and more for the frame: 1.5 is the largest
# quarter step that fits 1280 x 800.
check "QT_SCALE_FACTOR=2" 1202 QT_SCALE_FACTOR=2
check "QT_SCALE_FACTOR=1.5" 1202 QT_SCALE_FACTOR=1.5
grep -q 'QT_SCALE_FACTOR' "$work/app.log" && fail "QT_SCALE_FACTOR=1.5: a usable factor was reported"
for factor in 0 nan -inf -1 1e-9 0.5; do replaced "$factor" 801; done
echo 'Xft.dpi: 192' | xrdb -merge || fail "xrdb could not set Xft.dpi"
check "Xft.dpi 192" 1202
# At 192 dpi the fitting scale is the screen's 1.5, not the design's 1.
for factor in nan 1e-9; do replaced "$factor" 1202; done
# The display does ask for twice the size: marked as already fitted, the
# program keeps the asked scale and its window is twice the design.
LINKAGE_DEMO_FITTED_SCALE=1 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
main_window=$(find_window "$caption" 20) || fail "unfitted: no main window within 20 s"
eval "$(xdotool getwindowgeometry --shell "$main_window")"
[ "$WIDTH" = 1602 ] || fail "Xft.dpi 192 unfitted: client ${WIDTH}x${HEIGHT}, expected 1602 wide"
echo "Xft.dpi 192 without fitting: client ${WIDTH}x${HEIGHT}"
stop_app
echo "screen-fit test: passed"
