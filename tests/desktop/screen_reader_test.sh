#!/usr/bin/env bash
# The program as a blind student hears it: Orca, the screen reader, on a
# private X display with its own D-Bus session and accessibility bus, its
# speech going through speech-dispatcher's generic module into a text file,
# one utterance a line; screen_reader_check.py drives the program from the
# keyboard with xdotool and checks what was said.
#
# usage: screen_reader_test.sh desktop LINKAGE-DEMO
#        screen_reader_test.sh page LINKAGE-DEMO-HTML
set -uo pipefail

edition=${1:?usage: screen_reader_test.sh desktop|page PROGRAM-OR-PAGE}
target=${2:?usage: screen_reader_test.sh desktop|page PROGRAM-OR-PAGE}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/screen-reader-test.XXXXXX")
source "$here/../../scripts/xvfb-session.sh"

cleanup() {
    xvfb_stop
    [ -n "${LINKAGE_KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "screen reader test: interrupted" >&2; exit 1' INT TERM HUP PIPE

for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3 orca speech-dispatcher xdotool \
            /usr/lib/speech-dispatcher-modules/sd_generic; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh tests installs it)" >&2; exit 1; }
done
[ -e "$target" ] || { echo "FAIL: no $edition at $target" >&2; exit 1; }
xvfb_start "$work" 1280x1024 || exit 1
window_manager_start || exit 1

# speech-dispatcher with the generic module alone, which runs a command for
# each utterance and reports its end when the command ends; the command
# appends the utterance to spoken.txt. It opens no sound device, but the
# server insists on an audio method: libao's null driver, chosen in a
# private home, plays nothing.
mkdir -p "$work/speechd/modules" "$work/home" "$work/orca"
printf 'default_driver=null\n' >"$work/home/.libao"
cat >"$work/speechd/speechd.conf" <<CONF
CommunicationMethod "unix_socket"
SocketPath "default"
Timeout 0
LogLevel 3
LogDir "$work"
AudioOutputMethod "libao"
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
DefaultLanguage "en"
CONF
cat >"$work/speechd/modules/generic.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $work/spoken.txt"
GenericCmdDependency "printf"
AddVoice "en" "FEMALE1" "en"
GenericLanguage "en" "en" "utf-8"
CONF
: >"$work/spoken.txt"

# Orca with its own settings folder, so a user's settings never change what
# is heard; its debug log is kept for a failure's report.
HOME="$work/home" dbus-run-session -- bash -c '
    work=$1; shift
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    launcher=$!
    speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" >"$work/speechd.out" 2>&1 &
    speechd=$!
    /usr/bin/python3 "$@"
    code=$?
    kill "$speechd" "$launcher" 2>/dev/null
    wait "$speechd" "$launcher" 2>/dev/null
    exit $code
' screen-reader "$work" "$here/screen_reader_check.py" "$work" "$edition" "$target"
code=$?
if [ "$code" -ne 0 ] && [ -s "$work/orca-debug.txt" ]; then
    echo "--- what Orca said, from its debug log:" >&2
    grep -a 'SPEECH OUTPUT' "$work/orca-debug.txt" | tail -n 60 >&2
fi
exit "$code"
