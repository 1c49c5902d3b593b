#!/usr/bin/env bash
# The Debian package's program started from its menu entry, as a menu starts it (gio launch of the
# installed entry, the program found on PATH): the first run opens the Setup page, the tray gets the
# three icons, and the user's first-run entry takes the installed entry's place and is found by the same
# search. Once the package's files are gone, as after `apt remove`, the entries left in the home are
# skipped by the session's autostart and by the menu.
#   e2e_menu.sh CPACK BUILD-DIR VERSION SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
CPACK=$1
BUILD=$2
VERSION=$3
E2E_SHOTS=$4/menu

"$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$E2E_TMP/out" >"$E2E_TMP/cpack.log" 2>&1
E2E_LOGS+=("$E2E_TMP/cpack.log")
root=$E2E_TMP/root
# The package is named by its full version, the upstream one and the release's revision (1.04-N~deb12u1).
dpkg-deb -x "$E2E_TMP/out/zentrel_${VERSION}-"*.deb "$root"

e2e_prepare_home
e2e_start_display
e2e_start_tray
# Where the package would put its files, as the desktop looks them up once it is installed.
export PATH=$root/usr/bin:$PATH XDG_DATA_DIRS=$root/usr/share:/usr/share
cd "$HOME"
gio launch "$root/usr/share/applications/org.malvo.zentrel.desktop" >"$E2E_TMP/launch.log" 2>&1
E2E_LOGS+=("$E2E_TMP/launch.log")
# The launcher's program is no child of this script: it is the one running in this test's own home,
# ended with the test's other processes.
launched_pid() {
    local pid
    for pid in $(pgrep -x zentrel || true); do
        if [ "$(readlink "/proc/$pid/cwd")" = "$HOME" ]; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}
e2e_require "the launcher started the program" e2e_wait 10 launched_pid
pid=$(launched_pid)
e2e_track "$pid"
e2e_check "it is the packaged program" [ "$(readlink "/proc/$pid/exe")" = "$root/usr/bin/zentrel" ]
e2e_check "started from the menu, the first run shows the Setup page" \
    e2e_wait 15 e2e_window_viewable "Zentrel by Malvo"
e2e_check "three icons docked" e2e_wait 15 e2e_icons_docked 3
e2e_check "the user's menu entry has the installed entry's name" \
    [ -f "$XDG_DATA_HOME/applications/org.malvo.zentrel.desktop" -a -f "$root/usr/share/applications/org.malvo.zentrel.desktop" ]
sleep 0.5
e2e_screenshot started-from-menu
e2e_end 10 "$pid"

# What GLib's application search finds for a word and a menu would show, one desktop-file ID a line with
# the file it stands for, which must be the user's entry while it is there. An ID whose entry GLib
# refuses to load (its program is missing) is in the search index but shown by no menu.
search() {
    /usr/bin/python3 - "$1" <<'PY'
import sys
from gi.repository import Gio
for ids in Gio.DesktopAppInfo.search(sys.argv[1]):
    for app in ids:
        try:
            print(app, Gio.DesktopAppInfo.new(app).get_filename())
        except TypeError:
            pass
PY
}
# The session's autostart: openbox's reading of the XDG autostart folders, as at a logon.
autostart_reader=$(grep -m 1 '/openbox-xdg-autostart$' <<<"$(dpkg -L openbox)")
autostart_listing() {
    "$autostart_reader" --list
}
found=$(search biorhythm)
echo "search biorhythm: $found"
e2e_check "the application search finds the user's entry for \"biorhythm\"" \
    grep -qxF "org.malvo.zentrel.desktop $XDG_DATA_HOME/applications/org.malvo.zentrel.desktop" <<<"$found"
listing=$(autostart_listing)
echo "$listing"
e2e_check "the session starts the autostart entry" grep -qxF "[*] Zentrel by Malvo" <<<"$listing"

# The package removed: its files go, the home keeps what the first run wrote.
rm -rf "$root/usr"
found=$(search biorhythm)
echo "search biorhythm without the program: $found"
e2e_check "the application search finds nothing once the program is gone" [ -z "$found" ]
listing=$(autostart_listing)
echo "$listing"
e2e_check "the session skips the autostart entry left behind" grep -qxF "[ ] Zentrel by Malvo" <<<"$listing"
e2e_check "for its TryExec" grep -qF "Excluded by: TryExec ($root/usr/bin/zentrel)" <<<"$listing"

[ "$E2E_FAILED" -eq 0 ]
