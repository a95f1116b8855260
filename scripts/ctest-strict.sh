#!/usr/bin/env bash
# Runs ctest with the arguments given and passes only when tests were
# selected and every one of them ran and passed. ctest alone exits 0 when a
# test was skipped (GTEST_SKIP, QSKIP through SKIP_REGULAR_EXPRESSION, a
# SKIP_RETURN_CODE) or disabled; here each of those fails the run, named.
#
#   ctest-strict.sh [ctest arguments...]    e.g. --test-dir build -j2 -R '^ui_'
#
# Exit code: ctest's when it failed; 1 when a test did not run; 0 otherwise.
set -uo pipefail

report=$(mktemp)
trap 'rm -f "$report"' EXIT

ctest --no-tests=error --output-junit "$report" "$@"
status=$?

# ctest writes one <testcase ... status="run|fail|notrun|disabled"> per
# selected test.
if [ ! -s "$report" ]; then
    echo "ctest-strict: ctest wrote no report (exit code $status)" >&2
    exit $(( status != 0 ? status : 1 ))
fi
ran=$(grep -c '<testcase .* status="run"' "$report")
not_run=$(grep '<testcase ' "$report" | grep -v ' status="run"' | grep -v ' status="fail"' |
          sed -E 's/.*<testcase name="([^"]*)".* status="([^"]*)".*/\1 (\2)/')

if [ -n "$not_run" ]; then
    echo "ctest-strict: these tests were selected but did not run:" >&2
    sed 's/^/  /' <<<"$not_run" >&2
fi
[ "$status" -ne 0 ] && exit "$status"
[ -n "$not_run" ] && exit 1
if [ "$ran" -eq 0 ]; then
    echo "ctest-strict: no test ran" >&2
    exit 1
fi
echo "ctest-strict: all $ran tests ran and passed"
