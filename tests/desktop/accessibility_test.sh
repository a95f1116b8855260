#!/usr/bin/env bash
# The desktop program read over a real accessibility bus: a private X display,
# a private D-Bus session with the AT-SPI bus in it, and accessibility_check.py
# reading the program as a screen reader does.
#
# usage: accessibility_test.sh LINKAGE-DEMO
set -uo pipefail

program=${1:?usage: accessibility_test.sh LINKAGE-DEMO}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/accessibility-test.XXXXXX")
source "$here/../../scripts/xvfb-session.sh"

cleanup() {
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "accessibility test: interrupted" >&2; exit 1' INT TERM HUP PIPE

for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh tests installs it)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
xvfb_start "$work" 1024x768 || exit 1
# A window manager gives the focus back to the main window when the message
# box closes, as on a student's desktop.
window_manager_start || exit 1

# Debian's python3, which has the pyatspi bindings whatever python3 a PATH
# finds first. The bus launcher starts the accessibility bus at once rather
# than on the first request, and ends with the session.
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$1/bus.log" 2>&1 &
    launcher=$!
    /usr/bin/python3 "$2" "$3" "$4"
    code=$?
    kill "$launcher" 2>/dev/null
    wait "$launcher" 2>/dev/null
    exit $code
' accessibility "$work" "$here/accessibility_check.py" "$program" "$here/../../translations"
