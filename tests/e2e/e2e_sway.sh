#!/usr/bin/env bash
# The program on sway with waybar, headless: through XWayland (xwayland) or on Wayland itself (native).
# It starts on the platform the session calls for; three items carry today's tooltips; waybar shows only
# the menus it is given, so the items export the popup's choices; a click on an item opens "Your Power"
# where sway puts it, naming the program's menu entry; a window of another program that covers it gives way to it at the next click, and
# typed keys then reach the main window; every entry of the menu works, and Close ends the program. Under
# Plasma's name too the items export the menu, since sway does not leave the popup at its place.
#   e2e_sway.sh MODE ZENTREL COVERWINDOW SCREENSHOT-FOLDER      MODE: xwayland or native
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panels.sh"
source "$(dirname "$0")/sway.sh"
MODE=$1
ZENTREL=$2
COVERWINDOW=$3
E2E_SHOTS=$4/sway-$MODE
E2E_DATE=2026-12-20

e2e_prepare_sway_home
e2e_start_sway "$MODE"
e2e_start_waybar
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
# The program itself runs as the test's user: it is not refused, and the fake clock preloaded into it
# keeps its own memory.
E2E_ENV="XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway"
e2e_start_program_with_items "$MODE"
sleep 1
e2e_grim bar

e2e_check "the item exports a menu" e2e_output_has -F /MenuBar e2e_item_property "$E2E_ITEM" Menu
labels=$(e2e_menu_labels "$(e2e_menu_layout "$E2E_ITEM")" | tr '\n' ,)
e2e_check "the menu: Your Power, O.K., About Zentrel, Close" [ "$labels" = "Your Power,O.K.,About Zentrel,Close," ]

e2e_item_call Activate
e2e_check "a click opens the main window" e2e_wait 15 e2e_sway_shown "Zentrel by Malvo"
e2e_check "with the focus" e2e_wait 15 e2e_window_focused "Zentrel by Malvo"
sleep 0.5
e2e_grim main-window
e2e_grim main-window-alone "Zentrel by Malvo"
# The window names the program's menu entry, whose name and icon a session shows for it: on Wayland by
# the entry's desktop-file ID as its app ID, through XWayland by the X11 class that the entry's
# StartupWMClass gives.
entry=$(dirname "$0")/../../resources/package/org.malvo.zentrel.desktop
program=$(basename "$entry" .desktop)
[ "$MODE" = xwayland ] && program=$(sed -n 's/^StartupWMClass=//p' "$entry")
e2e_check "the main window names the program's menu entry ($program)" \
    [ "$(e2e_sway_app "Zentrel by Malvo")" = "$program" ]

# Another program's window over it, on the same platform as the program.
cover_platform=$E2E_PLATFORM
env QT_QPA_PLATFORM="$cover_platform" "$COVERWINDOW" Cover >"$E2E_TMP/cover.log" 2>&1 &
e2e_track $!
E2E_LOGS+=("$E2E_TMP/cover.log")
e2e_require "the covering window is shown and focused" e2e_wait 10 e2e_window_focused Cover
e2e_check "and lies above the main window" e2e_window_above Cover "Zentrel by Malvo"
sleep 0.5
e2e_grim covered
e2e_item_call Activate
e2e_check "a click brings the main window to the front" e2e_wait 15 e2e_window_above "Zentrel by Malvo" Cover
e2e_check "with the focus" e2e_wait 15 e2e_window_focused "Zentrel by Malvo"
sleep 0.5
e2e_grim uncovered
# The tabs have the focus: Right turns to the next page, which the window then shows.
e2e_grim before-key "Zentrel by Malvo"
# The seat has a keyboard only while wtype runs; it waits before the key so that the program has taken up
# the new keyboard by then.
wtype -s 400 -k Right
page_changed() {
    local apart
    e2e_grim after-key "Zentrel by Malvo" >/dev/null &&
        apart=$(e2e_pixels_apart "$E2E_SHOTS/before-key.png" "$E2E_SHOTS/after-key.png") && [ "$apart" -gt 500 ]
}
e2e_check "a typed key reaches the main window" e2e_wait 15 page_changed
e2e_check "and not the covering window" bash -c "! grep -q '^key' '$E2E_TMP/cover.log'"

e2e_check "Your Power in the menu" e2e_menu_click "Your Power"
e2e_check "O.K. in the menu" e2e_menu_click "O.K."
e2e_check "About Zentrel in the menu" e2e_menu_click "About Zentrel"
e2e_check "opens the About window" e2e_wait 15 e2e_sway_shown "About Zentrel by Malvo"
e2e_check "with the focus" e2e_wait 15 e2e_window_focused "About Zentrel by Malvo"
sleep 0.5
e2e_grim about
e2e_check "Close in the menu" e2e_menu_click Close
e2e_check "Close ends the program with status 0" e2e_program_ended 10
e2e_check "and its items are gone" e2e_wait 15 bash -c "$(declare -f e2e_watched_items); [ -z \"\$(e2e_watched_items)\" ]"

# Under Plasma's name the host would ask for the popup, which sway would not leave at its place: the
# menu there as well.
E2E_ENV="XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE"
e2e_start_program
e2e_require "three items under Plasma's name" e2e_wait 20 e2e_watched_count 3
E2E_ITEM=$(e2e_watched_item_of emotional)
e2e_check "under Plasma's name the item exports the menu" e2e_output_has -F /MenuBar e2e_item_property "$E2E_ITEM" Menu
e2e_check "Close in that menu" e2e_menu_click Close
e2e_check "ends the program with status 0" e2e_program_ended 10

# The activation tokens of a host's click and of a later start's launcher go to the compositor with the
# request to activate the window, as the Wayland client library logs the program's requests. These tokens
# are the test's own, which sway never gave out and so refuses; the window then comes to the front by being
# mapped anew.
if [ "$MODE" = native ]; then
    # The log names an object by its interface and number: "xdg_activation_v1@25" up to libwayland 1.21
    # (Debian 12), "xdg_activation_v1#25" from 1.23 on (Debian 13).
    token_sent() {
        grep -q "xdg_activation_v1[@#][0-9]*\.activate(\"$1\"" "$E2E_TMP/zentrel.log"
    }
    E2E_ENV="XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway WAYLAND_DEBUG=client"
    e2e_start_program
    e2e_require "three items for the tokens" e2e_wait 20 e2e_watched_count 3
    E2E_ITEM=$(e2e_watched_item_of emotional)
    e2e_item_call Activate
    e2e_require "the main window is shown" e2e_wait 15 e2e_window_focused "Zentrel by Malvo"
    cover_again() {
        swaymsg "[title=\"^Cover\$\"] focus" >/dev/null && e2e_wait 15 e2e_window_focused Cover &&
            e2e_window_above Cover "Zentrel by Malvo"
    }
    e2e_require "the covering window covers it again" cover_again
    gdbus call --session --dest "$E2E_ITEM" --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.ProvideXdgActivationToken host-token-1 >/dev/null
    e2e_item_call Activate
    e2e_check "the host's token goes with the activation" \
        e2e_wait 15 token_sent host-token-1
    e2e_check "and the main window comes to the front" e2e_wait 15 e2e_window_above "Zentrel by Malvo" Cover
    e2e_check "with the focus" e2e_wait 15 e2e_window_focused "Zentrel by Malvo"
    e2e_require "the covering window covers it once more" cover_again
    first=$E2E_APP
    E2E_ENV="XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway XDG_ACTIVATION_TOKEN=launch-token-2"
    e2e_start_program
    e2e_check "a second start ends with status 0" e2e_program_ended 10
    E2E_APP=$first
    e2e_check "its launcher's token goes with the activation" \
        e2e_wait 15 token_sent launch-token-2
    e2e_check "and the main window comes to the front" e2e_wait 15 e2e_window_above "Zentrel by Malvo" Cover
    e2e_check "with the focus" e2e_wait 15 e2e_window_focused "Zentrel by Malvo"
    e2e_grim after-tokens
    e2e_check "Close in the menu" e2e_menu_click Close
    e2e_check "ends the program with status 0" e2e_program_ended 10
fi

[ "$E2E_FAILED" -eq 0 ]
