# Sourced, not run: a private X display for scripts that drive the desktop
# program (tests/desktop/real_window_test.sh, bench/startup/measure.sh).
#
#   xvfb_start WORK WIDTHxHEIGHT  starts Xvfb on a free display, exports
#                                 DISPLAY and a fixed environment for Qt;
#                                 WORK is the caller's scratch directory
#   window_manager_start [RC-XML] starts openbox on that display, with its
#                                 own configuration or RC-XML, and waits
#                                 until it manages windows
#   window_manager_stop           stops it again
#   xvfb_stop                     stops what the two above started; safe to
#                                 call from an EXIT trap at any point
#
# The functions return 1 with a one-line reason on standard error; the caller
# decides whether that fails a test or ends a benchmark.

xvfb_pid=''
window_manager_pid=''
xvfb_work=''

xvfb_start() {
    xvfb_work=$1
    local screen=$2
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/deps.sh tests installs it)" >&2; return 1; }
    # Xvfb picks a free display number itself and reports it once it accepts
    # connections, so parallel runs never collide.
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi 96 -nolisten tcp -noreset \
        3>"$xvfb_work/display" >"$xvfb_work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$xvfb_work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start: $(cat "$xvfb_work/xvfb.log")" >&2; return 1; }
        sleep 0.1
    done
    [ -s "$xvfb_work/display" ] || { echo "Xvfb reported no display within 10 s" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$xvfb_work/display")"

    # Pixel positions hold at 96 dpi and scale 1, and "0.2" must parse,
    # whatever the calling environment says.
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
          QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_STYLE_OVERRIDE WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
    export XDG_RUNTIME_DIR="$xvfb_work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

window_manager_start() {
    command -v openbox >/dev/null || { echo "openbox is not installed (scripts/deps.sh tests installs it)" >&2; return 1; }
    # Its own configuration directory, so a user's openbox settings never
    # change the frame a test measures.
    rm -rf "$xvfb_work/config"
    mkdir -p "$xvfb_work/config/openbox"
    if [ $# -gt 0 ]; then cp "$1" "$xvfb_work/config/openbox/rc.xml" || return 1; fi
    XDG_CONFIG_HOME="$xvfb_work/config" openbox --sm-disable >"$xvfb_work/openbox.log" 2>&1 &
    window_manager_pid=$!
    # A managing window manager announces itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$window_manager_pid" 2>/dev/null ||
            { echo "openbox did not start: $(cat "$xvfb_work/openbox.log")" >&2; return 1; }
        sleep 0.1
    done
    echo "openbox did not take over the display within 10 s" >&2
    return 1
}

window_manager_stop() {
    if [ -n "$window_manager_pid" ] && kill -0 "$window_manager_pid" 2>/dev/null; then
        kill "$window_manager_pid" 2>/dev/null
        wait "$window_manager_pid" 2>/dev/null
    fi
    window_manager_pid=''
    # The next one announces itself afresh.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
    return 0
}

xvfb_stop() {
    local pid
    for pid in "$window_manager_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    window_manager_pid='' xvfb_pid=''
}
