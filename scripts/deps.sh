#!/usr/bin/env bash
# Installs the Debian packages that one or more groups need, skipping those
# already present. Uses sudo when not run as root.
#
#   deps.sh GROUP...    GROUP: desktop, tests, bench, fuzz, browsers, web, ports, all
#
#   desktop   build and run the desktop program and linkage-batch (run.sh)
#   tests     the native test suites: test frameworks, a private X display
#             with a window manager, the packaging and desktop-entry checks,
#             node for the page's script modules that need no browser
#   bench     the benchmarks
#   fuzz      the libFuzzer harnesses (clang)
#   browsers  the web edition driven in Chromium, Firefox and WebKitGTK (on
#             a private X display, in a generated German locale) by node
#   web       the web edition's build (build-web.sh, and test.sh's release build)
#   ports     the WebAssembly and aarch64 builds and their tests (build-ports.sh)
set -euo pipefail

usage='usage: deps.sh GROUP...  (desktop, tests, bench, fuzz, browsers, web, ports, all)'
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }

group_packages() {
  case $1 in
    desktop) echo build-essential cmake pkg-config \
                  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libgl-dev qt6-qpa-plugins \
                  fonts-liberation2 qt6-translations-l10n ;;
    tests) echo libgtest-dev libgmock-dev locales dpkg-dev file \
                xvfb xauth x11-utils xdotool imagemagick libmagickcore-6.q16-6-extra libx11-dev \
                appstream desktop-file-utils openbox help2man lintian \
                at-spi2-core dbus python3-pyatspi gettext \
                orca speech-dispatcher speech-dispatcher-audio-plugins libao4 nodejs ;;
    bench) echo libbenchmark-dev xvfb xauth ;;
    fuzz) echo clang libclang-rt-14-dev ;;
    browsers) echo nodejs chromium firefox-esr webkit2gtk-driver xvfb locales ;;
    web) echo build-essential cmake emscripten nodejs node-acorn ;;
    ports) echo emscripten nodejs node-acorn googletest g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user ;;
    all) for g in desktop tests bench fuzz browsers web ports; do group_packages "$g"; done ;;
    *) echo "deps.sh: unknown group '$1'" >&2; echo "$usage" >&2; return 1 ;;
  esac
}

packages=()
for group in "$@"; do
  listed=$(group_packages "$group") || exit 2
  read -r -a more <<<"${listed//$'\n'/ }"
  packages+=("${more[@]}")
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
