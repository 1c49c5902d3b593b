#!/usr/bin/env bash
# `cpack -G DEB` from the build folder: a package that lintian finds no error and no missing hardening in,
# whose dependencies apt can resolve on this system (the libraries dpkg-shlibdeps found, and the fonts),
# with valid AppStream metadata whose ID the menu entry and the icons share, a manual page that reads
# without warnings and the one version everywhere.
#   package.sh CPACK BUILD-DIR VERSION
source "$(dirname "$0")/checklib.sh"
cpack=$1
build=$2
version=$3

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log"
    exit 1
}
deb=$(echo "$tmp"/out/zentrel_"$version"_*.deb)
[ -f "$deb" ] || { cat "$tmp/cpack.log"; echo "FAIL: no zentrel_${version}_*.deb"; exit 1; }
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in fonts-liberation qt6-qpa-plugins qt6-wayland libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done

# No error, and in a release build no missing hardening (those tags are informational); whatever else
# lintian has to say is shown, and what the package overrides (O:) too.
lintian --display-info --show-overrides "$deb" >"$tmp/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$tmp/lintian.log" || true
if grep -q '^E: ' "$tmp/lintian.log"; then
    fail "lintian reports errors"
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
case $build_type in
Release | RelWithDebInfo | MinSizeRel)
    if grep -q '^[EWI]: .* hardening-' "$tmp/lintian.log"; then
        fail "lintian finds the program built without some of Debian's hardening"
    fi
    ;;
*) echo "a $build_type build: lintian's hardening tags are not checked" ;;
esac

# What `apt install ./zentrel_*.deb` would do: every dependency can be met.
if ! apt-get install --simulate --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1; then
    cat "$tmp/apt.log"
    fail "apt cannot install the package"
fi

root=$tmp/root
dpkg-deb -x "$deb" "$root"
metainfo=$root/usr/share/metainfo/org.malvo.zentrel.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata does not validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot in the metadata"
# One reverse-DNS ID for the metadata, its launchable, the menu entry's file name and its icon.
id=$(python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().findtext("id"))' "$metainfo")
launchable=$(python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().findtext("launchable"))' "$metainfo")
echo "ID: $id, launchable: $launchable"
[ "$launchable" = "$id.desktop" ] || fail "the launchable is not $id.desktop"
entry=$root/usr/share/applications/$launchable
[ -f "$entry" ] || fail "the metadata's desktop entry is not in the package"
grep -qx "Icon=$id" "$entry" || fail "the menu entry's icon is not $id"

man --warnings -l "$root/usr/share/man/man1/zentrel.1.gz" >"$tmp/man.txt" 2>"$tmp/man.err" || fail "man failed"
[ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err"; fail "the manual page has warnings"; }
grep -q -- '--version' "$tmp/man.txt" || fail "the manual page does not name --version"
grep -q "zentrel $version" "$tmp/man.txt" || fail "the manual page's version is not $version"

# The packaged program itself says the same version.
[ "$("$root/usr/bin/zentrel" --version)" = "zentrel $version" ] || fail "the packaged program's --version"
for size in 16 22 24 32 48 64 128; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}px icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

[ "$status" -eq 0 ] && echo "ok: the package"
exit $status
