#!/usr/bin/env bash
# Builds the Debian package from the build tree and installs it into a
# scratch root with its own dpkg database, leaving the system untouched; then
# checks the control fields, the installed files, that the desktop entry,
# icon and metainfo point at each other, that the README the instructions
# window names is installed with its plots, the licence, changelog and
# manual pages, and that lintian finds no error or warning.
#
# With WEB-PAGE, the page the build made, the package must install that
# very file.
#
# usage: package_test.sh BUILD-DIR VERSION APP-ID INSTRUCTIONS-TEXT [WEB-PAGE]
set -uo pipefail

usage='usage: package_test.sh BUILD-DIR VERSION APP-ID INSTRUCTIONS-TEXT [WEB-PAGE]'
build_dir=${1:?$usage}
version=${2:?$usage}
app_id=${3:?$usage}
instructions=${4:?$usage}
built_page=${5:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP PIPE
errors=0
problem() { echo "FAIL: $*" >&2; errors=$((errors + 1)); }
fatal() { echo "FAIL: $*" >&2; exit 1; }

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps dpkg-checkbuilddeps desktop-file-validate lintian; do
    command -v "$tool" >/dev/null || fatal "$tool is not installed (scripts/deps.sh tests installs it)"
done

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fatal "cpack -G DEB failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fatal "cpack made ${#debs[@]} .deb files, expected one"
deb=${debs[0]}
echo "built $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
    local got
    got=$(field "$1")
    [ "$got" = "$2" ] || problem "control field $1 is '$got', expected '$2'"
}
expect_field Package linkage-demo
expect_field Version "$version"
expect_field Architecture "$(dpkg --print-architecture)"
expect_field Maintainer "Linkage Demo Maintainers <maintainers@linkagedemo.org>"
expect_field Section science
[ -n "$(field Description)" ] || problem "control field Description is empty"

depends=$(field Depends)
echo "Depends: $depends"
# Names of the packages in Depends, alternatives and versions stripped.
depends_names=" $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | tr '\n' ' ')"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2; do
    [[ $depends_names == *" $needed "* ]] || problem "Depends does not list $needed"
done
# This machine has everything the program runs with, so every dependency,
# versions included, must be satisfied here; a misspelt name or a version
# newer than Debian's would make apt refuse the package.
dpkg-checkbuilddeps -d "$depends" /dev/null >"$work/deps.log" 2>&1 ||
    problem "Depends cannot be satisfied on this system: $(sed 's/.*Unmet build dependencies: //' "$work/deps.log")"

# Install into a scratch root. Dependencies are checked above against the
# real system; the scratch database knows no packages, hence --force-depends.
root="$work/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
dpkg --root="$root" --admindir="$admin" --log=/dev/null --force-depends --force-not-root \
    --install "$deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fatal "dpkg could not install the package into a scratch root"; }
status=$(dpkg-query --admindir="$admin" -W -f='${Status}' linkage-demo 2>/dev/null)
[ "$status" = "install ok installed" ] || problem "dpkg reports '$status' for the installed package"

installed=$(dpkg-query --admindir="$admin" -L linkage-demo)
desktop=usr/share/applications/$app_id.desktop
icon=usr/share/icons/hicolor/scalable/apps/$app_id.svg
metainfo=usr/share/metainfo/$app_id.metainfo.xml
for file in usr/bin/linkage-demo usr/bin/linkage-batch "$desktop" "$icon" "$metainfo"; do
    grep -Fqx "/$file" <<<"$installed" || problem "package does not list /$file"
    [ -f "$root/$file" ] || problem "/$file is missing after installation"
done
for program in linkage-demo linkage-batch; do
    [ -x "$root/usr/bin/$program" ] || problem "/usr/bin/$program is not executable"
done

# Only what a user needs: no headers, static libraries or test programs.
while read -r path; do
    [ -d "$root$path" ] && continue
    case $path in
        /usr/bin/linkage-demo | /usr/bin/linkage-batch) ;;
        /usr/share/applications/* | /usr/share/icons/* | /usr/share/metainfo/*) ;;
        /usr/share/doc/linkage-demo/* | /usr/share/man/*) ;;
        /usr/share/linkage-demo/linkage-demo.html) ;;  # the web edition, when it was built
        *) problem "unexpected file in the package: $path" ;;
    esac
done <<<"$installed"

# The installed programs find their libraries; linkage-batch runs.
for program in linkage-demo linkage-batch; do
    [ -x "$root/usr/bin/$program" ] || continue
    missing=$(ldd "$root/usr/bin/$program" 2>&1 | grep 'not found')
    [ -z "$missing" ] || problem "$program needs libraries that are not installed: $missing"
done
if [ -x "$root/usr/bin/linkage-batch" ]; then
    "$root/usr/bin/linkage-batch" --help >"$work/help.log" 2>&1 ||
        problem "installed linkage-batch --help exited with code $?: $(head -n 3 "$work/help.log")"
fi

# The licence where Debian's tools and a user look for it: the package's
# machine-readable copyright (the project's GPL and the MIT notice of the
# chart library inside the web page), the metainfo, each program's --help;
# and the manual pages, which are made from --help.
doc=usr/share/doc/linkage-demo
copyright=$root/$doc/copyright
if [ -f "$copyright" ]; then
    head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        problem "/$doc/copyright is not in the machine-readable format"
    grep -q '^License: GPL-3+$' "$copyright" || problem "/$doc/copyright does not give the project's GPL-3+"
    grep -q '^Copyright: .*Leon Sorokin' "$copyright" || problem "/$doc/copyright lacks uPlot's copyright"
else
    problem "/$doc/copyright is missing"
fi
page=$root/usr/share/linkage-demo/linkage-demo.html
if [ -n "$built_page" ]; then
    [ -f "$page" ] || problem "the package lacks the web page /usr/share/linkage-demo/linkage-demo.html"
    [ -f "$page" ] && ! cmp -s "$built_page" "$page" && problem "the packaged web page is not the build's $built_page"
fi
if [ -f "$page" ]; then
    grep -q 'Copyright (c) 2022 Leon Sorokin' "$page" || problem "the web page lacks uPlot's copyright notice"
    grep -q 'GPL-3.0-or-later' "$page" || problem "the web page does not name its licence"
fi
zcat "$root/$doc/changelog.gz" 2>/dev/null | head -n 1 | grep -q "^linkage-demo ($version) " ||
    problem "/$doc/changelog.gz is missing or does not start with version $version"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$root/$metainfo" 2>/dev/null ||
    problem "the metainfo does not name the project's licence"
for program in linkage-demo linkage-batch; do
    [ -x "$root/usr/bin/$program" ] || continue
    "$root/usr/bin/$program" --help 2>&1 | grep -q 'GPL-3.0-or-later' || problem "$program --help does not name the licence"
    manual=$root/usr/share/man/man1/$program.1.gz
    if [ -f "$manual" ]; then
        zcat "$manual" | grep -q '^\.SH NAME' || problem "the manual page of $program has no NAME section"
        zcat "$manual" | grep -q 'GPL\\-3\.0\\-or\\-later' || problem "the manual page of $program is not made from its --help"
    else
        problem "$program has no manual page"
    fi
done

# Debian's own checks: no error or warning (notes and hints are not faults).
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    problem "lintian: $(grep -E '^[EW]:' "$work/lintian.log" | head -n 20)"

# The menu entry, the icon and the metainfo refer to one another by name.
if [ -f "$root/$desktop" ]; then
    desktop-file-validate "$root/$desktop" || problem "installed desktop entry does not validate"
    exec_line=$(sed -n 's/^Exec=//p' "$root/$desktop")
    [ -x "$root/usr/bin/${exec_line%% *}" ] ||
        problem "desktop entry runs '${exec_line%% *}', which the package does not put in /usr/bin"
    icon_name=$(sed -n 's/^Icon=//p' "$root/$desktop")
    [ "$icon_name" = "$app_id" ] || problem "desktop entry names icon '$icon_name', expected '$app_id'"
fi
if [ -f "$root/$metainfo" ]; then
    grep -q "<id>$app_id</id>" "$root/$metainfo" || problem "metainfo does not carry the ID $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$root/$metainfo" ||
        problem "metainfo does not launch $app_id.desktop"
fi

# Line 7 of the instructions window points to the README; the package puts
# it there, and the plots it shows where its links find them.
readme=$(sed -n '7p' "$instructions" | grep -o '/usr/share/doc/[^ ]*')
if [ -z "$readme" ]; then
    problem "line 7 of the instructions names no path under /usr/share/doc: '$(sed -n '7p' "$instructions")'"
elif ! grep -Fqx "$readme" <<<"$installed" || [ ! -f "$root$readme" ]; then
    problem "line 7 of the instructions names $readme, which the package does not install"
else
    links=$(grep -o '](docs/[^)]*)' "$root$readme" | sed 's/^](//; s/)$//')
    [ -n "$links" ] || problem "the installed README shows no plots"
    for link in $links; do
        [ -f "$(dirname "$root$readme")/$link" ] || problem "the installed README shows $link, which is not installed beside it"
    done
fi

[ "$errors" -eq 0 ] || { echo "$errors problem(s) with the package" >&2; exit 1; }
echo "PASS"
