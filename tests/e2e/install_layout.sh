#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs to find the program: the
# menu entry and the icons under the program's reverse-DNS ID, and the entry's keys.
#   install_layout.sh CMAKE BUILD-DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$1" --install "$2" --prefix "$prefix" >/dev/null
id=org.malvo.zentrel
entry=$prefix/share/applications/$id.desktop
status=0
check() {
    if [ -e "$prefix/$1" ]; then echo "ok: $1"; else echo "FAIL: $1 missing"; status=1; fi
}
check bin/zentrel
check "share/applications/$id.desktop"
for size in 16 22 24 32 48 64 128; do
    check "share/icons/hicolor/${size}x${size}/apps/$id.png"
    actual=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" 2>/dev/null || true)
    [ "$actual" = "${size}x${size}" ] || { echo "FAIL: the ${size}px icon is $actual"; status=1; }
done
check "share/icons/hicolor/scalable/apps/$id.svg"
python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' \
    "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || { echo "FAIL: the scalable icon is no SVG picture"; status=1; }
desktop-file-validate "$entry" || status=1

# The entry's keys, one row each: the key and the value it must have ("-" for any that is not empty).
while read -r key value; do
    line=$(grep -m 1 "^$key=" "$entry" || true)
    if [ -n "${line#*=}" ] && { [ "$value" = - ] || [ "$line" = "$key=$value" ]; }; then
        echo "ok: $line"
    else
        echo "FAIL: $key is \"${line#*=}\", not \"$value\""
        status=1
    fi
done <<ROWS
Name -
GenericName -
Comment -
Categories -
Keywords -
Exec zentrel
TryExec zentrel
Icon $id
ROWS
exit $status
