#!/usr/bin/env bash
# Runs node's test runner on the files given and passes only when every file
# ran tests and every test ran and passed. node --test alone exits 0 when a
# test was skipped or marked todo, and counts a file that declared no test as
# one passing test named by its path; here each of those fails the run.
#
#   node-test-strict.sh FILE...    e.g. (cd tests/web && node-test-strict.sh ./*.test.mjs)
#
# Exit code: node's when it failed; 1 when a test or a file did not run; 0 otherwise.
set -uo pipefail

[ $# -gt 0 ] || { echo "usage: node-test-strict.sh FILE..." >&2; exit 2; }

report=$(mktemp)
trap 'rm -f "$report"' EXIT

# Progress as TAP on standard output, and the same in a file for the checks
# below.
node --test --test-reporter=tap --test-reporter-destination=stdout \
     --test-reporter=tap --test-reporter-destination="$report" "$@"
status=$?

summary() { sed -n "s/^# $1 \([0-9]*\)$/\1/p" "$report" | tail -n 1; }
tests=$(summary tests) pass=$(summary pass) skipped=$(summary skipped) todo=$(summary todo)
cancelled=$(summary cancelled)
problems=()
[ -n "$tests" ] || problems+=("node wrote no summary (exit code $status)")
[ "${tests:-0}" -gt 0 ] || problems+=("no test ran")
[ "${skipped:-0}" -eq 0 ] || problems+=("$skipped skipped")
[ "${todo:-0}" -eq 0 ] || problems+=("$todo marked todo")
[ "${cancelled:-0}" -eq 0 ] || problems+=("$cancelled cancelled")
for file in "$@"; do
    path=$(realpath "$file")
    # A top-level result named by the file's path is a file that declared no test.
    if awk -v want="$path" '/^(not )?ok [0-9]+ - / { sub(/^(not )?ok [0-9]+ - /, ""); if ($0 == want) found = 1 }
                           END { exit !found }' "$report"; then
        problems+=("$file declared no test")
    fi
done

if [ ${#problems[@]} -gt 0 ]; then
    echo "node-test-strict: not every test ran:" >&2
    printf '  %s\n' "${problems[@]}" >&2
fi
[ "$status" -ne 0 ] && exit "$status"
[ ${#problems[@]} -gt 0 ] && exit 1
echo "node-test-strict: all $pass tests ran and passed"
