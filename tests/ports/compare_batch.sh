#!/usr/bin/env bash
# linkage-batch on WebAssembly and aarch64 must print byte for byte what the
# x86-64 build prints. Runs a few hundred seeded presses (valid, odd and
# invalid theta texts, ticked and unticked, point and comma separators) and
# one long pooled run on all three and compares the outputs.
# Usage: tests/ports/compare_batch.sh X86_BUILD WASM_BUILD AARCH64_BUILD
set -euo pipefail
x86="$1/tools/linkage-batch/linkage-batch"
wasm=(node "$2/tools/linkage-batch/linkage-batch.js")
arm=(qemu-aarch64 -L /usr/aarch64-linux-gnu "$3/tools/linkage-batch/linkage-batch")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

long_digits() {  # $1 digits, deterministic
    local s="" i
    for ((i = 0; i < $1; i++)); do s+=$((RANDOM % 10)); done
    printf '%s' "$s"
}

make_script() {  # $1 separator, $2 seed
    local sep="$1" n theta
    RANDOM=$2
    local texts=("0${sep}2" "0${sep}05" "1e-3" " 0${sep}3 " "  ${sep}5e0 " "0000${sep}25" "1E" "1E+" "-0${sep}1" "2"
                 "1e-50" "3${sep}4028236e38" "3${sep}4028234e38" "0${sep}5" "1" "0" "-0" "+0${sep}125" "1e-45"
                 "7${sep}006e-46" "abc" "1e6000" "" "0${sep}2${sep}3" "e5" "${sep}" "1e600" "0x10" "1 2" "99e-2")
    for ((n = 0; n < 150; n++)); do
        case $((RANDOM % 8)) in
            0) theta="0${sep}$(long_digits $((1 + RANDOM % 3000)))" ;;
            1) theta="$((RANDOM % 100))${sep}$((RANDOM % 1000))e-$((RANDOM % 4))" ;;
            *) theta="${texts[RANDOM % ${#texts[@]}]}" ;;
        esac
        printf '%d\t%s\n' $((RANDOM % 5 == 0)) "$theta"
    done
}

make_script . 1 > "$work/point.txt"
make_script , 2 > "$work/comma.txt"

run_all() {  # $1 name, then the arguments
    local name="$1"
    shift
    local rc
    # Standard output and error, then the exit status.
    rc=0; "$x86" "$@" > "$work/$name.x86" 2>&1 || rc=$?; echo "exit $rc" >> "$work/$name.x86"
    rc=0; "${wasm[@]}" "$@" > "$work/$name.wasm" 2>&1 || rc=$?; echo "exit $rc" >> "$work/$name.wasm"
    rc=0; "${arm[@]}" "$@" > "$work/$name.arm" 2>&1 || rc=$?; echo "exit $rc" >> "$work/$name.arm"
    for port in wasm arm; do
        if ! cmp -s "$work/$name.x86" "$work/$name.$port"; then
            echo "linkage-batch $name: $port output differs from x86-64:" >&2
            diff "$work/$name.x86" "$work/$name.$port" | head -20 >&2
            exit 1
        fi
    done
    echo "linkage-batch $name: identical on x86-64, WebAssembly and aarch64 ($(wc -l < "$work/$name.x86") lines)"
}

run_all point-script "$work/point.txt"
run_all comma-script --separator , "$work/comma.txt"
run_all pooled-run run --theta 0.2 --pedigrees 20000 --every 500
run_all power power --theta 0.1 --pedigrees 20 --replicates 200
run_all bad-arguments run --theta 0.2 --pedigrees
