#!/usr/bin/env bash
# Start-up time (launch to first painted main window) and peak memory of the
# desktop program against the smallest Qt Widgets window with one button,
# measured alternately under one Xvfb so both see the same machine state.
#
# usage: measure.sh [--runs N] [--limit R] [--check] PROGRAM REFERENCE PROBE-PLUGIN-DIR
#
#   PROGRAM           the built linkage-demo
#   REFERENCE         the built one_button
#   PROBE-PLUGIN-DIR  the folder holding generic/startup_probe.so
#   --runs N          measured runs of each program after one warm-up (default 15)
#   --limit R         the allowed ratio of the medians (default 1.2)
#   --check           exit with code 3 when a ratio exceeds the limit
#
# The probe plugin ends each program right after its first paint; each run's
# time counts from just before the launch, so it includes loading the
# libraries, creating the windows and the first paint. The verdict uses the
# medians; the ratio of the minima, less sensitive to other load on the
# machine, is printed beside it.
set -uo pipefail

runs=15
limit=1.2
check=''
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --limit) limit=$2; shift 2 ;;
        --check) check=1; shift ;;
        -h | --help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        --) shift; break ;;
        -*) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -eq 3 ] || { echo "usage: measure.sh [--runs N] [--limit R] [--check] PROGRAM REFERENCE PROBE-PLUGIN-DIR" >&2; exit 2; }
program=$1 reference=$2 probe_dir=$3
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "measure.sh: --runs needs a positive whole number" >&2; exit 2; }
for file in "$program" "$reference"; do
    [ -x "$file" ] || { echo "measure.sh: no program at $file" >&2; exit 2; }
done
[ -f "$probe_dir/generic/startup_probe.so" ] || { echo "measure.sh: no probe at $probe_dir/generic/startup_probe.so" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench.XXXXXX")
source "$(dirname "$0")/../../scripts/xvfb-session.sh"
cleanup() {
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

xvfb_start "$work" 1280x1024 2>"$work/start.log" || { echo "measure.sh: $(cat "$work/start.log")" >&2; exit 1; }

# EPOCHREALTIME must be written with a full stop for the probe to read it.
export LC_NUMERIC=C

# run_once PROGRAM RESULTS-FILE: one launch, one line appended by the probe.
run_once() {
    local before after
    before=$(wc -l <"$2" 2>/dev/null || echo 0)
    STARTUP_PROBE_OUT="$2" QT_PLUGIN_PATH="$probe_dir" QT_QPA_GENERIC_PLUGINS=startupprobe \
        STARTUP_PROBE_T0=$EPOCHREALTIME timeout 30 "$1" >>"$work/programs.log" 2>&1
    local status=$?
    after=$(wc -l <"$2" 2>/dev/null || echo 0)
    if [ "$status" -ne 0 ] || [ "$after" -ne $((before + 1)) ]; then
        echo "measure.sh: $(basename "$1") ended with code $status without reporting its first paint" >&2
        tail -n 20 "$work/programs.log" >&2
        exit 1
    fi
}

# One unmeasured launch each fills the page cache and the font caches.
: >"$work/warmup"
run_once "$program" "$work/warmup"
run_once "$reference" "$work/warmup"
: >"$work/program" ; : >"$work/reference"
for ((n = 0; n < runs; ++n)); do
    run_once "$program" "$work/program"
    run_once "$reference" "$work/reference"
done

# stats FILE COLUMN: median, minimum and maximum of a column.
stats() {
    sort -g -k "$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              print m, v[1], v[NR] }'
}
read -r p_ms p_ms_min p_ms_max <<<"$(stats "$work/program" 1)"
read -r r_ms r_ms_min r_ms_max <<<"$(stats "$work/reference" 1)"
read -r p_kb p_kb_min p_kb_max <<<"$(stats "$work/program" 2)"
read -r r_kb r_kb_min r_kb_max <<<"$(stats "$work/reference" 2)"

awk -v runs="$runs" -v limit="$limit" -v disp="$DISPLAY" \
    -v pn="$(basename "$program")" -v rn="$(basename "$reference")" \
    -v p_ms="$p_ms" -v p_ms_min="$p_ms_min" -v p_ms_max="$p_ms_max" \
    -v r_ms="$r_ms" -v r_ms_min="$r_ms_min" -v r_ms_max="$r_ms_max" \
    -v p_kb="$p_kb" -v p_kb_min="$p_kb_min" -v p_kb_max="$p_kb_max" \
    -v r_kb="$r_kb" -v r_kb_min="$r_kb_min" -v r_kb_max="$r_kb_max" 'BEGIN {
    printf "Start-up under Xvfb %s, %d runs each after one warm-up, medians (min to max)\n\n", disp, runs
    printf "%-14s %29s   %29s\n", "", "launch to first paint, ms", "peak resident memory, MiB"
    printf "%-14s %10.1f (%6.1f to %6.1f)   %10.1f (%6.1f to %6.1f)\n", pn, p_ms, p_ms_min, p_ms_max, p_kb / 1024, p_kb_min / 1024, p_kb_max / 1024
    printf "%-14s %10.1f (%6.1f to %6.1f)   %10.1f (%6.1f to %6.1f)\n", rn, r_ms, r_ms_min, r_ms_max, r_kb / 1024, r_kb_min / 1024, r_kb_max / 1024
    t = p_ms / r_ms; m = p_kb / r_kb
    printf "%-14s %10.2f (%6.2f of minima)   %10.2f\n\n", "ratio", t, p_ms_min / r_ms_min, m
    printf "time:   %.2f x the one-button window, %s the limit of %.2f\n", t, t <= limit ? "within" : "ABOVE", limit
    printf "memory: %.2f x the one-button window, %s the limit of %.2f\n", m, m <= limit ? "within" : "ABOVE", limit
    exit (t > limit || m > limit) ? 1 : 0
}'
over=$?
[ -n "$check" ] && [ "$over" -ne 0 ] && exit 3
exit 0
