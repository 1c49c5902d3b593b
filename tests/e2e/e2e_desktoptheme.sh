#!/usr/bin/env bash
# The program on desktops whose name would have Qt load its GTK theme (GNOME, XFCE, Cinnamon, MATE) with
# that theme installed: no theme plugin, GTK or GL driver is in the program's memory, and the main window,
# a balloon and the popup are pixel for pixel what they are on a session that names no desktop. A theme
# the user names in QT_QPA_PLATFORMTHEME is still loaded.
#   e2e_desktoptheme.sh ZENTREL SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
E2E_SHOTS=$2/desktoptheme
E2E_DATE=2026-12-20

[ -n "$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null)" ] ||
    { echo "FAIL: Qt's GTK theme (qt6-gtk-platformtheme) is not installed" >&2; exit 1; }

e2e_prepare_home
e2e_start_display
e2e_start_tray
# Born on the test's day: every level is 50 and no icon flashes, so that the pictures hold still.
printf 'Anna;20/12/26\r\n' >"$E2E_TMP/work/zentrel.ini"

# The libraries in the running program's memory that only a desktop's theme brings, one file a line: a
# theme plugin, GTK and the GL driver it opens (Qt itself links only GL's dispatch libraries).
theme_libraries() {
    grep -oE '/[^ ]*/(platformthemes/[^ /]*|libgtk-3[^ /]*|libgdk-3[^ /]*|libLLVM[^ /]*|libGL\.so[^ /]*|libGLX_[^ /]*|dri/[^ /]*)$' \
        "/proc/$E2E_APP/maps" | sort -u || true
}

picture() {
    local id
    id=$(e2e_window_id "$1") || return 1
    e2e_import "$id" "$E2E_SHOTS/$2.png"
}

# The program's mapped windows, one id a line.
program_windows() {
    xdotool search --onlyvisible --pid "$E2E_APP" 2>/dev/null | sort
}

# The first window of the program that was not mapped before (the ids in $before).
new_window() {
    local fresh
    fresh=$(comm -13 <(echo "$before") <(program_windows))
    printf '%s\n' "${fresh%%$'\n'*}"
}

new_window_shown() {
    [ -n "$(new_window)" ]
}

# Starts the program in a session, takes its pictures into SESSION-*.png and ends it from the popup.
#   run_session SESSION [VARIABLE=VALUE ...]
run_session() {
    local session=$1
    shift
    E2E_ENV="$*" e2e_start_program
    e2e_require "$session: three icons docked" e2e_wait 15 e2e_icons_docked 3
    # The theme is chosen as the application object is made, before the icons exist.
    theme_libraries >"$E2E_TMP/$session.libraries"
    sed "s/^/$session loaded: /" "$E2E_TMP/$session.libraries"
    mkdir -p "$E2E_SHOTS"

    local icon window id
    icon=$(e2e_docked_icons | tail -n 1)
    xdotool mousemove --window "$icon" 11 17 click 1
    e2e_require "$session: a left click shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
    sleep 0.3
    picture "Zentrel by Malvo" "$session-main"

    # The pointer rests on the emotional meter of "Your Power".
    window=$(e2e_window_id "Zentrel by Malvo")
    before=$(program_windows)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 65)) $((Y + 150))
    sleep 0.2
    xdotool mousemove $((X + 66)) $((Y + 152))
    e2e_check "$session: a meter shows its balloon" e2e_wait 5 new_window_shown
    sleep 0.3
    id=$(new_window)
    [ -z "$id" ] || e2e_import "$id" "$E2E_SHOTS/$session-balloon.png"
    xdotool mousemove 5 5

    xdotool mousemove --window "$icon" 11 17 click 3
    e2e_require "$session: a right click shows the popup" e2e_wait 5 e2e_window_viewable Form4 535,396
    sleep 0.3
    picture Form4 "$session-popup"
    xdotool mousemove 580 436 click 1
    e2e_check "$session: Close ends the program" e2e_program_ended 10
    e2e_require "$session: the icons leave the tray" e2e_wait 10 e2e_icons_docked 0
}

same_picture() {
    local apart
    [ -f "$E2E_SHOTS/$1.png" ] && [ -f "$E2E_SHOTS/$2.png" ] &&
        apart=$(e2e_pixels_apart "$E2E_SHOTS/$1.png" "$E2E_SHOTS/$2.png") && [ "$apart" = 0 ]
}

run_session plain
e2e_check "with no desktop named, no theme's library is loaded" test ! -s "$E2E_TMP/plain.libraries"
for desktop in GNOME XFCE X-Cinnamon MATE ubuntu:GNOME; do
    session=${desktop//:/-}
    run_session "$session" XDG_CURRENT_DESKTOP="$desktop"
    e2e_check "$desktop: no theme plugin, GTK or GL library is loaded" test ! -s "$E2E_TMP/$session.libraries"
    for what in main balloon popup; do
        e2e_check "$desktop: the $what window is pixel for pixel the one with no desktop named" \
            same_picture "plain-$what" "$session-$what"
    done
done

# The user's own choice of theme stands.
E2E_ENV="XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3" e2e_start_program
e2e_require "with the user's own theme: three icons docked" e2e_wait 15 e2e_icons_docked 3
theme_libraries >"$E2E_TMP/own.libraries"
e2e_check "QT_QPA_PLATFORMTHEME=gtk3 still loads Qt's GTK theme" grep -q '/platformthemes/libqgtk3\.so$' "$E2E_TMP/own.libraries"
e2e_end 10 "$E2E_APP"

[ "$E2E_FAILED" -eq 0 ]
