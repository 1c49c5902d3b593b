#!/usr/bin/env bash
# The package installed for real with apt, over a package of the first packages' version (1.04, no
# revision), for a user whose first run with it is long past: its four entries under the name "zentrel",
# without TryExec, start /usr/bin/zentrel. apt takes the new package for an upgrade; its program's next
# start replaces the entries by its own; after `apt remove zentrel` the session's autostart starts nothing.
# It installs and removes the package zentrel on this system, so it runs only where it is asked for
# (ZENTREL_INSTALL_TESTS=1: scripts/release.sh asks for it in the systems it makes for a run), as root,
# and where no zentrel package is installed.
#   package_install.sh CPACK BUILD-DIR VERSION
set -euo pipefail
source "$(dirname "$0")/lib.sh"
CPACK=$1
BUILD=$2
VERSION=$3
E2E_DATE=2026-12-20

if [ "${ZENTREL_INSTALL_TESTS:-0}" != 1 ] || [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the package for real runs as root where ZENTREL_INSTALL_TESTS=1 asks for it"
    exit 0
fi
if [ "$(dpkg-query -W -f='${Status}' zentrel 2>/dev/null || true)" = "install ok installed" ]; then
    echo "FAIL: a zentrel package is installed here already; this test would replace it"
    exit 1
fi
"$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$E2E_TMP/out" >"$E2E_TMP/cpack.log" 2>&1 || { cat "$E2E_TMP/cpack.log"; exit 1; }
DEB=$(echo "$E2E_TMP/out/zentrel_${VERSION}-"*.deb)
trap 'status=$?; trap - ERR; DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq zentrel >/dev/null 2>&1 || true; e2e_cleanup "$status"' EXIT

# A package of the first packages' version, with the program in the same place.
old=$E2E_TMP/old
mkdir -p "$old/DEBIAN" "$old/usr/bin"
printf '#!/bin/sh\nexit 0\n' >"$old/usr/bin/zentrel"
chmod 755 "$old/usr/bin/zentrel"
printf 'Package: zentrel\nVersion: %s\nArchitecture: %s\nMaintainer: Zentrel test <test@example.invalid>\nDescription: the first packages version\n' \
    "$VERSION" "$(dpkg --print-architecture)" >"$old/DEBIAN/control"
dpkg-deb --root-owner-group --build "$old" "$E2E_TMP/zentrel_${VERSION}.deb" >/dev/null
dpkg -i "$E2E_TMP/zentrel_${VERSION}.deb" >"$E2E_TMP/dpkg.log" 2>&1 || { cat "$E2E_TMP/dpkg.log"; exit 1; }
E2E_LOGS+=("$E2E_TMP/apt.log")

e2e_prepare_home
e2e_start_display
work=$E2E_TMP/work
printf 'Anna;24/12/65\r\n' >"$work/zentrel.ini"
mkdir -p "$XDG_CONFIG_HOME/autostart" "$XDG_DATA_HOME/applications"
entry="[Desktop Entry]
Type=Application
Name=Zentrel by Malvo
Exec=/usr/bin/zentrel
Path=$work
Icon=zentrel
Terminal=false"
printf '%s\nX-KDE-autostart-after=panel\nX-LXQt-Need-Tray=true\nX-GNOME-Autostart-Delay=3\n' "$entry" \
    >"$XDG_CONFIG_HOME/autostart/zentrel.desktop"
printf '%s\n' "$entry" >"$XDG_DATA_HOME/applications/zentrel.desktop"
autostart_reader=$(grep -m 1 '/openbox-xdg-autostart$' <<<"$(dpkg -L openbox)")
listing() {
    XDG_CONFIG_DIRS=$E2E_TMP/no-system-autostart "$autostart_reader" --list
}

DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$DEB" >"$E2E_TMP/apt.log" 2>&1 ||
    e2e_fail "apt cannot install the package"
new_version=$(dpkg-deb -f "$DEB" Version)
e2e_check "apt takes $new_version for an upgrade of $VERSION" \
    grep -qF "Unpacking zentrel ($new_version) over ($VERSION)" "$E2E_TMP/apt.log"
e2e_check "the installed program is the package's" [ "$(/usr/bin/zentrel --version)" = "zentrel $VERSION" ]

ZENTREL=/usr/bin/zentrel
e2e_start_program
current=$XDG_CONFIG_HOME/autostart/org.malvo.zentrel.desktop
replaced() { [ -s "$current" ] && [ ! -e "$XDG_CONFIG_HOME/autostart/zentrel.desktop" ] && [ ! -e "$XDG_DATA_HOME/applications/zentrel.desktop" ]; }
e2e_check "the first start after the upgrade replaces the former entries" e2e_wait 15 replaced
e2e_check "and shows the reading (no tray here)" e2e_wait 15 e2e_window_viewable "Zentrel by Malvo"
e2e_end 10 "$E2E_APP"
e2e_check "the new entry names the program in TryExec" grep -qxF "TryExec=/usr/bin/zentrel" "$current"
out=$(listing)
echo "$out"
e2e_check "the session starts the new entry alone" [ "$(grep -c '^\[\*\] Zentrel by Malvo$' <<<"$out")" -eq 1 ]

DEBIAN_FRONTEND=noninteractive apt-get remove -y zentrel >>"$E2E_TMP/apt.log" 2>&1 || e2e_fail "apt cannot remove the package"
out=$(listing)
echo "$out"
e2e_check "after apt remove the session starts nothing" [ "$(grep -c '^\[\*\] Zentrel by Malvo$' <<<"$out")" -eq 0 ]

[ "$E2E_FAILED" -eq 0 ]
