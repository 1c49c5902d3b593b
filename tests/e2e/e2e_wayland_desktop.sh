#!/usr/bin/env bash
# The program on KDE Plasma or GNOME Shell as a Wayland session, through XWayland (xwayland) or on Wayland
# itself (native). It starts on the platform the session calls for; three items carry today's tooltips; a
# click on an item opens "Your Power"; the right click gives the popup where the program's windows keep
# their places (Plasma through XWayland) and the exported menu elsewhere, and each of its entries works;
# a window of another program that covers the main window, or a minimised main window, comes back to the
# front with the keyboard at the next click; no window of the program is listed in Plasma's task manager;
# the session shows the windows under the name and icon of the program's menu entry; and Close ends the
# program.
#   e2e_wayland_desktop.sh DESKTOP MODE ZENTREL COVERWINDOW SCREENSHOT-FOLDER CMAKE BUILD
#     DESKTOP: plasma or gnome; MODE: xwayland or native; CMAKE and BUILD install the build for the session
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panels.sh"
source "$(dirname "$0")/sway.sh"
source "$(dirname "$0")/wayland_desktops.sh"
DESKTOP=$1
MODE=$2
ZENTREL=$3
COVERWINDOW=$4
E2E_SHOTS=$5/$DESKTOP-wayland-$MODE
CMAKE=$6
BUILD=$7
E2E_DATE=2026-12-20
MAIN="Zentrel by Malvo"
ABOUT="About Zentrel by Malvo"

started=$SECONDS
e2e_start_wayland_desktop "$DESKTOP" "$MODE" "$CMAKE" "$BUILD"
echo "the session took $((SECONDS - started)) s"
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
case $DESKTOP in
plasma) E2E_ENV="XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=$E2E_KDE_VERSION" ;;
gnome) E2E_ENV="XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome" ;;
esac
e2e_start_program_with_items "$MODE"
sleep 1
e2e_desk_shot icons

# The popup's entries, as a click on their rows of the popup at 535, 396 (through XWayland, where the
# test's xdotool reaches the program's X windows).
popup_click() {
    local row
    case $1 in
    "About Zentrel") row=420 ;;
    Close) row=436 ;;
    esac
    e2e_item_call ContextMenu && e2e_wait 5 e2e_window_viewable Form4 535,396 && xdotool mousemove 580 "$row" click 1
}
# Plasma through XWayland keeps the popup's place: the host asks for the popup. Elsewhere the exported
# menu, GNOME's led by the tooltip as an entry that does nothing.
popup=false
[ "$DESKTOP" = plasma ] && [ "$MODE" = xwayland ] && popup=true
if [ "$popup" = true ]; then
    e2e_check "no exported menu: the host asks for the popup" \
        e2e_output_has -F NO_DBUSMENU e2e_item_property "$E2E_ITEM" Menu
else
    e2e_check "the item exports a menu" e2e_output_has -F /MenuBar e2e_item_property "$E2E_ITEM" Menu
    labels=$(e2e_menu_labels "$(e2e_menu_layout "$E2E_ITEM")" | tr '\n' ,)
    expected="Your Power,O.K.,About Zentrel,Close,"
    level=$(e2e_first_line e2e_expected_icons 1965-12-24 | awk '{print $2}')
    [ "$DESKTOP" = gnome ] && expected="Dear Anna, you have $level % of your emotional power,$expected"
    e2e_check "the menu: $expected" [ "$labels" = "$expected" ]
fi

e2e_item_call Activate
e2e_check "a click opens the main window" e2e_wait 5 e2e_desk_shown "$MAIN"
e2e_check "with the focus" e2e_wait 5 e2e_window_focused "$MAIN"
sleep 0.5
e2e_desk_shot main-window
echo "the main window: $(e2e_desk_window "$MAIN" || true)"
# What Plasma's task manager lists: the windows that KWin does not mark as skipping the taskbar. Asked at
# each showing, since a window shown anew has to ask again.
not_in_task_manager() {
    [ "$DESKTOP" != plasma ] || e2e_check "$1 is not in the task manager" e2e_desk_skips_taskbar "$2"
}
not_in_task_manager "the main window" "$MAIN"
# The window is Zentrel's to the session, shown under its menu entry's name and icon. GNOME takes a window
# for the entry of its app ID (on Wayland) or of its desktop-file name or X11 class (through XWayland) and
# shows that entry's name and icon; KWin gives it the entry of its app ID or desktop-file name, whose name
# and icon Plasma shows, and keeps its X11 class, which the entry's StartupWMClass names. Qt 6.4 puts no
# desktop-file name on X11 windows: there KWin gives an XWayland window no entry, and Plasma's task
# manager finds it by the class.
shown_as_zentrel() {
    local app
    mapfile -t app < <(e2e_desk_app "$1")
    echo "the session shows \"$1\" as: ${app[*]}"
    if [ "$DESKTOP" = gnome ]; then
        [ "${app[0]:-}" = org.malvo.zentrel.desktop ] && [ "${app[1]:-}" = "Zentrel by Malvo" ] &&
            [ "${app[2]:-}" = "$(sed -n 's/^Icon=//p' "$E2E_ENTRY")" ] &&
            { [[ "${app[3]:-}" == "$E2E_ICONS"/hicolor/*/apps/org.malvo.zentrel.* ]] || [ "${app[3]:-}" = unknown ]; }
    else
        local entry=org.malvo.zentrel
        [ "$MODE" = xwayland ] && [ "$(e2e_program_qt_minor)" -lt 8 ] && entry=
        [ "${app[0]:-}" = "$entry" ] &&
            { [ "$MODE" = native ] || [ "${app[1]:-}" = "$(sed -n 's/^StartupWMClass=//p' "$E2E_ENTRY")" ]; }
    fi
}
e2e_check "the session shows the main window as Zentrel's, with its entry's name and icon" shown_as_zentrel "$MAIN"

# Another program's window over it, on the same platform as the program.
env QT_QPA_PLATFORM="$E2E_PLATFORM" "$COVERWINDOW" Cover >"$E2E_TMP/cover.log" 2>&1 &
e2e_track $!
E2E_LOGS+=("$E2E_TMP/cover.log")
# mutter does not hand the focus to a new X window while one that stays on top has it: the user clicks
# on the new window.
e2e_require "the covering window is shown" e2e_wait 10 e2e_desk_shown Cover
e2e_desk_activate Cover
e2e_require "and active" e2e_wait 10 e2e_window_focused Cover
# The main window stays on top of ordinary windows where the session keeps a window on top when asked (X11
# through XWayland); a Wayland client cannot ask for it.
if [ "$MODE" = xwayland ]; then
    e2e_check "the main window stays above it" e2e_window_above "$MAIN" Cover
else
    e2e_check "and lies above the main window" e2e_window_above Cover "$MAIN"
fi
sleep 0.5
e2e_desk_shot covered
e2e_item_call Activate
e2e_check "a click brings the main window to the front" e2e_wait 5 e2e_window_above "$MAIN" Cover
e2e_check "with the focus" e2e_wait 5 e2e_window_focused "$MAIN"
sleep 0.5
e2e_desk_shot uncovered
# The tabs have the focus: Right turns to the next page, which the window then shows.
e2e_desk_shot before-key "$MAIN"
e2e_desk_type Right
page_changed() {
    local apart
    e2e_desk_shot after-key "$MAIN" >/dev/null &&
        apart=$(e2e_pixels_apart "$E2E_SHOTS/before-key.png" "$E2E_SHOTS/after-key.png") && [ "$apart" -gt 500 ]
}
e2e_check "a typed key reaches the main window" e2e_wait 5 page_changed
e2e_check "and not the covering window" bash -c "! grep -q '^key' '$E2E_TMP/cover.log'"
not_in_task_manager "the main window brought to the front" "$MAIN"

# The main window's frame asks for a close box only; mutter honours that for an X window (no minimise in
# its _NET_WM_ALLOWED_ACTIONS) and does not minimise it at all. Elsewhere it is minimised, and the next
# click brings it back.
if [ "$DESKTOP" = gnome ] && [ "$MODE" = xwayland ]; then
    e2e_desk_minimize "$MAIN"
    sleep 1
    e2e_check "the main window cannot be minimised" e2e_desk_shown "$MAIN"
else
    e2e_require "the main window can be minimised" e2e_desk_minimize "$MAIN"
    e2e_require "it is minimised" e2e_wait 5 e2e_desk_minimized "$MAIN"
    # A click at once after GNOME minimised the window left it minimised in one run of two, as if the program
    # still took it for the active window; a user's next click comes later.
    sleep 1
    e2e_item_call Activate
    e2e_check "a click brings the minimised main window back" e2e_wait 5 e2e_desk_shown "$MAIN"
    e2e_check "with the focus" e2e_wait 5 e2e_window_focused "$MAIN"
    sleep 0.5
    e2e_desk_shot unminimised
    not_in_task_manager "the main window back from the minimised state" "$MAIN"
fi

if [ "$popup" = true ]; then
    e2e_item_call ContextMenu
    e2e_check "the right click shows the popup at 535, 396" e2e_wait 5 e2e_window_viewable Form4 535,396
    sleep 0.5
    e2e_desk_shot popup
    not_in_task_manager "the popup" Form4
    e2e_check "About Zentrel in the popup" popup_click "About Zentrel"
else
    e2e_check "Your Power in the menu" e2e_menu_click "Your Power"
    e2e_check "O.K. in the menu" e2e_menu_click "O.K."
    e2e_check "About Zentrel in the menu" e2e_menu_click "About Zentrel"
fi
e2e_check "opens the About window" e2e_wait 5 e2e_desk_shown "$ABOUT"
e2e_check "with the focus" e2e_wait 5 e2e_window_focused "$ABOUT"
sleep 0.5
e2e_desk_shot about
echo "the About window: $(e2e_desk_window "$ABOUT" || true)"
not_in_task_manager "the About window" "$ABOUT"
e2e_check "and the About window as Zentrel's" shown_as_zentrel "$ABOUT"
if [ "$DESKTOP" = plasma ]; then
    echo "KWin's frame buttons (minimise, maximise, close): main window $(e2e_kwin_buttons "$MAIN"), About $(e2e_kwin_buttons "$ABOUT")"
    e2e_check "the covering window is in the task manager, as any other program's" \
        e2e_output_has -E " false$" e2e_desk_window Cover
fi

# About, with the main window shown, comes with the keyboard every time: ten times in a row, each closed
# again by Enter, which only the active About window hears.
if [ "$DESKTOP" = plasma ]; then
    about_gone() {
        ! e2e_desk_shown "$ABOUT"
    }
    e2e_desk_type Return
    e2e_check "Enter closes the About window" e2e_wait 5 about_gone
    came=0
    for round in 1 2 3 4 5 6 7 8 9 10; do
        e2e_item_call Activate
        e2e_wait 5 e2e_window_focused "$MAIN" || echo "round $round: the main window without the keyboard"
        sleep 0.3
        if [ "$popup" = true ]; then
            popup_click "About Zentrel" || echo "round $round: no popup"
        else
            e2e_menu_click "About Zentrel" || echo "round $round: no menu"
        fi
        if e2e_wait 5 e2e_window_focused "$ABOUT"; then
            came=$((came + 1))
        else
            echo "round $round: About without the keyboard: $(e2e_desk_window "$ABOUT" || true)"
            e2e_desk_shot "about-round-$round"
        fi
        e2e_desk_type Return
        e2e_wait 5 about_gone || echo "round $round: Enter left About open"
    done
    e2e_check "About came with the keyboard ten times in ten ($came)" [ "$came" -eq 10 ]
fi

if [ "$popup" = true ]; then
    e2e_check "Close in the popup" popup_click Close
else
    e2e_check "Close in the menu" e2e_menu_click Close
fi
e2e_check "Close ends the program with status 0" e2e_program_ended 10
e2e_check "and its items are gone" e2e_wait 5 bash -c "$(declare -f e2e_watched_items); [ -z \"\$(e2e_watched_items)\" ]"

[ "$E2E_FAILED" -eq 0 ]
