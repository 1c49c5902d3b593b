#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs to find the program.
#   install_layout.sh CMAKE BUILD-DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$1" --install "$2" --prefix "$prefix" >/dev/null
status=0
check() {
    if [ -e "$prefix/$1" ]; then echo "ok: $1"; else echo "FAIL: $1 missing"; status=1; fi
}
check bin/zentrel
check share/applications/zentrel.desktop
for size in 16 22 24 32 48 64 128; do
    check "share/icons/hicolor/${size}x${size}/apps/zentrel.png"
    actual=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/zentrel.png" 2>/dev/null || true)
    [ "$actual" = "${size}x${size}" ] || { echo "FAIL: the ${size}px icon is $actual"; status=1; }
done
check share/icons/hicolor/scalable/apps/zentrel.svg
python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' \
    "$prefix/share/icons/hicolor/scalable/apps/zentrel.svg" || { echo "FAIL: the scalable icon is no SVG picture"; status=1; }
desktop-file-validate "$prefix/share/applications/zentrel.desktop" || status=1
exit $status
