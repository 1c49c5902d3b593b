#!/usr/bin/env bash
# `cpack -G DEB` from the build folder: a package for the Debian release this runs on, named and
# versioned after it, that depends on the packages of this release that hold the libraries the program
# links; that lintian and appstreamcli have nothing to say about (no error, warning or info); that apt
# can install here; with valid AppStream metadata whose ID the menu entry and the icons share, a manual
# page that reads without warnings, and the program's own version everywhere inside.
#   package.sh CPACK BUILD-DIR VERSION
source "$(dirname "$0")/checklib.sh"
cpack=$1
build=$2
version=$3

# Built under the umask of a user whose group is their own (0002), which must not reach the package's
# folders.
(umask 0002 && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log"
    exit 1
}
debs=("$tmp"/out/zentrel_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { cat "$tmp/cpack.log"; echo "FAIL: not one zentrel_*.deb"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"
root=$tmp/root
dpkg-deb -x "$deb" "$root"

# The version: the program's, a package revision, and the tag of the Debian release it was built on
# (this one), none on testing, unstable or another system, whose os-release names no release number.
release=$(. /etc/os-release && { [ "${ID:-}" != debian ] || echo "${VERSION_ID:-}"; })
package_version=$(dpkg-deb -f "$deb" Version)
echo "Version: $package_version (Debian ${release:-without a release number})"
if [[ $release =~ ^[0-9]+$ ]]; then
    pattern="^$version-([1-9][0-9]*)~deb${release}u1\$"
else
    pattern="^$version-([1-9][0-9]*)\$"
fi
if [[ $package_version =~ $pattern ]]; then
    revision=${BASH_REMATCH[1]}
    # apt takes it for an upgrade of the first packages, versioned $version alone, and an upgrade of
    # the system to the next release upgrades it too.
    dpkg --compare-versions "$package_version" gt "$version" ||
        fail "$package_version does not upgrade a $version package"
    if [ -n "$release" ]; then
        dpkg --compare-versions "$package_version" lt "$version-$revision~deb$((release + 1))u1" ||
            fail "$package_version is not older than the next release's package of revision $revision"
    fi
    # One more for every commit since the program's version was set, so that the package of each change
    # upgrades the one before (the first packages of this version had revision 1); a copy of the tree
    # without its history carries the revision it was given.
    source_dir=$(cd "$(dirname "$0")/../.." && pwd)
    git=(git -c safe.directory='*' -C "$source_dir")
    expected=${ZENTREL_PACKAGE_REVISION:-}
    if [ -z "$expected" ] && base=$("${git[@]}" log -1 --format=%H -S"project(zentrel VERSION $version " -- CMakeLists.txt 2>/dev/null) &&
        [ -n "$base" ]; then
        expected=$(($("${git[@]}" rev-list --count "$base..HEAD") + 1))
    fi
    if [ -n "$expected" ]; then
        echo "revision $revision, expected $expected"
        [ "$revision" = "$expected" ] || fail "the revision is $revision, not $expected"
    else
        echo "no history to count the revision from: revision $revision"
    fi
else
    fail "the version $package_version is not $pattern"
fi
[ "$(basename "$deb")" = "zentrel_${package_version}_$(dpkg --print-architecture).deb" ] ||
    fail "the file name does not carry the version $package_version"
gzip -dc "$root/usr/share/doc/zentrel/changelog.Debian.gz" >"$tmp/changelog" || fail "no changelog.Debian.gz"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$package_version" ] ||
    fail "the changelog's latest entry is not $package_version"

# Depends: the fonts and Qt's platform plugins by name, and for each library the program links, the
# package of this release that holds it (Debian 13 renamed some of them, libqt6core6t64 for one).
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
mapfile -t depends_names < <(sed 's/, /\n/g' <<<"$depends" | sed 's/ .*//')
depends_on() { [[ " ${depends_names[*]} " == *" $1 "* ]]; }
for package in fonts-liberation qt6-qpa-plugins qt6-wayland; do
    depends_on "$package" || fail "Depends lacks $package"
done
program=$root/usr/bin/zentrel
readelf -d "$program" >"$tmp/dynamic.txt"
ldd "$program" >"$tmp/ldd.txt"
mapfile -t needed < <(sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' "$tmp/dynamic.txt")
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libc.so.6; do
    [[ " ${needed[*]} " == *" $library "* ]] || fail "the program does not link $library"
done
for library in "${needed[@]}"; do
    path=$(sed -n "s|^[[:space:]]*${library//./\\.} => \(/[^ ]*\) .*|\1|p" "$tmp/ldd.txt")
    [ -n "$path" ] || { fail "$library is not found on this system"; continue; }
    # The file list of a package names the library under /usr or not, whichever it was built with.
    case $path in
    /usr/*) other=${path#/usr} ;;
    *) other=/usr$path ;;
    esac
    owner=$(dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "$other" 2>/dev/null || true)
    package=${owner%%: *}
    package=${package%%:*}
    [ -n "$package" ] || { fail "no package holds $path"; continue; }
    echo "$library: $package"
    depends_on "$package" || fail "Depends lacks $package, which holds $library"
done

# Nothing from lintian: no error, warning or info, nor an override that nothing needs (the package's
# overrides are shown, as O:). Only a debug build is let off the tags for Debian's hardening flags,
# which the release builds take.
lintian --display-info --show-overrides "$deb" >"$tmp/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$tmp/lintian.log" || true
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
case $build_type in
Release | RelWithDebInfo | MinSizeRel) allowed='^$' ;;
*)
    echo "a $build_type build: lintian's hardening tags are not checked"
    allowed='^[EWI]: [^ ]+: hardening-'
    ;;
esac
if grep -E '^[EWI]: ' "$tmp/lintian.log" | grep -vE "$allowed" >"$tmp/lintian.tags"; then
    fail "lintian reports $(wc -l <"$tmp/lintian.tags") tags"
fi

# What `apt install ./zentrel_*.deb` would do: every dependency can be met and this version goes in.
if apt-get install --simulate --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1; then
    grep -qF "Inst zentrel ($package_version " "$tmp/apt.log" || { cat "$tmp/apt.log"; fail "apt would not install $package_version"; }
else
    cat "$tmp/apt.log"
    fail "apt cannot install the package"
fi

metainfo=$root/usr/share/metainfo/org.malvo.zentrel.metainfo.xml
# Valid with nothing to report but pedantic hints, which are shown.
appstreamcli validate --no-net --strict --pedantic "$metainfo" || fail "the AppStream metadata does not validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot in the metadata"
# One reverse-DNS ID for the metadata, its launchable, the menu entry's file name and its icon.
id=$(python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().findtext("id"))' "$metainfo")
launchable=$(python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().findtext("launchable"))' "$metainfo")
echo "ID: $id, launchable: $launchable"
# The developer, in whichever of its two forms this release's AppStream reads (which the validator
# above holds it to).
developer=$(python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); print(r.findtext("developer/name") or r.findtext("developer_name"))' "$metainfo")
[ "$developer" = Malvo ] || fail "the metadata's developer is $developer, not Malvo"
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
