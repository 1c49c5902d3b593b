#!/usr/bin/env bash
# The Debian package's program started from its menu entry, as a menu starts it (gio launch of the
# installed entry, the program found on PATH): the first run opens the Setup page, the tray gets the
# three icons, and the user's first-run entry takes the installed entry's place.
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
dpkg-deb -x "$E2E_TMP/out/zentrel_${VERSION}_"*.deb "$root"

e2e_prepare_home
e2e_start_display
e2e_start_tray
# Where the package would put its files, as the desktop looks them up once it is installed.
export PATH=$root/usr/bin:$PATH XDG_DATA_DIRS=$root/usr/share:/usr/share
cd "$HOME"
gio launch "$root/usr/share/applications/zentrel.desktop" >"$E2E_TMP/launch.log" 2>&1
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
    [ -f "$XDG_DATA_HOME/applications/zentrel.desktop" -a -f "$root/usr/share/applications/zentrel.desktop" ]
sleep 0.5
e2e_screenshot started-from-menu

[ "$E2E_FAILED" -eq 0 ]
