#!/usr/bin/env bash
# The program under a real window manager (openbox) and a dark desktop theme, used by keyboard alone: a
# first run typed with the date's slashes; the Tab order of the pages; Show Me and Close, after which the
# window is still active and shows its balloons; Enter on the hide button of the Setup page; windows
# minimised by the window manager brought back by the tray and the popup, and the focus given back by the
# tray after another program took it.
# A screen reader's view over AT-SPI shows only what is on screen, with the windows' roles and captions
# and the fields' names.
#   e2e_openbox.sh ZENTREL COVERWINDOW SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
COVERWINDOW=$2
E2E_SHOTS=$3/openbox
E2E_DATE=2026-12-20
E2E_ENV="QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"
ATSPITREE=$E2E_ATSPITREE

e2e_prepare_home
e2e_start_accessible_desktop
# What a screen reader finds on screen now.
showing() {
    timeout 20 $ATSPITREE zentrel | grep '|showing$' | sed 's/^ *//'
}
e2e_start_program
e2e_require "a first run shows the main window" e2e_wait 10 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")

active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}
size_is() {
    [ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" = "$1" ]
}
# The colour of one pixel of a picture, as "srgb(r,g,b)".
pixel() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}
shot() {
    mkdir -p "$E2E_SHOTS"
    e2e_import "$1" "$E2E_SHOTS/$2.png"
    echo "screenshot: $E2E_SHOTS/$2.png"
}

e2e_require "the main window is active" e2e_wait 5 active "$window"
sleep 0.3
shot "$window" first-run
tree=$(showing)
echo "$tree"
e2e_check "a screen reader finds the main window as a frame named by its caption" grep -qx 'frame|Zentrel by Malvo|showing' <<<"$tree"
e2e_check "the name field by the text beside it" grep -q '|Note here your first name|showing$' <<<"$tree"
e2e_check "the date field by the text beside it" grep -q '|and there your birthdate...|showing$' <<<"$tree"
# The window names the menu entry that the first run has written for the user, whose name and icon the
# desktops show for it: the entry's StartupWMClass is the window's X11 class, and the desktop-file name
# that Qt 6.8 puts on X11 windows (for GNOME and KWin; Qt 6.4 puts none) is the entry's ID.
user_entry=$XDG_DATA_HOME/applications/org.malvo.zentrel.desktop
names_user_entry() {
    local class qt atom name
    class=$(xprop -id "$window" WM_CLASS | sed -nE 's/^WM_CLASS\(STRING\) = "[^"]*", "([^"]*)"$/\1/p')
    echo "the window's X11 class: $class"
    [ -n "$class" ] && grep -qx "StartupWMClass=$class" "$user_entry" || return 1
    qt=$(e2e_program_qt_minor)
    for atom in _GTK_APPLICATION_ID _KDE_NET_WM_DESKTOP_FILE; do
        name=$(xprop -id "$window" "$atom" | sed -nE 's/^.* = "(.*)"$/\1/p')
        echo "$atom: ${name:-none} (Qt 6.$qt)"
        if [ "$qt" -ge 8 ]; then
            [ "$name.desktop" = "$(basename "$user_entry")" ] || return 1
        else
            [ -z "$name" ] || return 1
        fi
    done
}
e2e_check "the window names the first run's menu entry" names_user_entry
# The name and date fields are black on white, not the theme's near-black.
edit1=$(pixel "$E2E_SHOTS/first-run.png" 320 100)
echo "Edit1 shows $edit1 at its right end"
e2e_check "the name field is white under a dark theme" [ "$edit1" = "srgb(255,255,255)" ]
xdotool key ctrl+a
xdotool type --delay 40 "anna"
xdotool key Tab
xdotool type --delay 40 "24/12/65"
sleep 0.2
shot "$window" typed
xdotool key Return
e2e_check "OK writes the date typed with its slashes" e2e_wait 5 \
    bash -c "[ \"\$(od -An -c '$E2E_TMP/work/zentrel.ini' | tr -s ' ')\" = \"\$(printf 'Anna;24/12/65\r\n' | od -An -c | tr -s ' ')\" ]"

# The next start, from the tray: the window opens with the focus on the notebook's tabs.
e2e_end 10 "$E2E_APP"
e2e_start_program
e2e_require "three icons are docked" e2e_wait 15 e2e_icons_docked 3
click_shows_main_window() {
    e2e_click_icon 1 && e2e_wait 2 e2e_window_viewable "Zentrel by Malvo"
}
e2e_require "a click on an icon shows the main window" e2e_wait 10 click_shows_main_window
window=$(e2e_window_id "Zentrel by Malvo")
e2e_require "the main window is active" e2e_wait 5 active "$window"
sleep 0.3
shot "$window" power
tree=$(showing)
e2e_check "the normal layout shows a screen reader none of the chart's buttons" \
    bash -c "! grep -qE '^push button\|(Close|Prior Mounth|Next Mounth)\|' <<<'$tree'"
# Tab through every page: each stop is one control on screen, and the walk comes back to the tabs. The
# current tab and the notebook around the tabs say they are focused as well; they are left out.
focused() {
    timeout 20 $ATSPITREE zentrel --focused | sed 's/^ *//' | grep -vE '^(application|page tab|filler)\|' || true
}
walk_page() {
    local stops=() stop
    for _ in 1 2 3 4 5 6; do
        xdotool key Tab
        sleep 0.2
        stop=$(focused)
        stops+=("$stop")
        if [ -z "$stop" ] || [ "$(wc -l <<<"$stop")" -ne 1 ] || [ "${stop##*|}" != showing ]; then
            echo "stops: ${stops[*]}"
            return 1
        fi
        if [[ $stop == "page tab list|"* ]]; then
            echo "stops: ${stops[*]}"
            return 0
        fi
    done
    echo "stops: ${stops[*]}"
    return 1
}
for page in "Your Power" Details Setup "What is Biorhythm ?" Stop Help; do
    e2e_check "Tab on \"$page\" stays on controls on screen and comes back to the tabs" walk_page
    xdotool key Right
done
xdotool key Left Left Left Left Left
sleep 0.2

# Details: the tabs, then MaskEdit2, then Show Me; nothing outside the window lies between them.
xdotool key Right Tab
xdotool type --delay 40 "05/03/97"
xdotool key Tab Return
e2e_check "Tab, a date and Tab reach Show Me, and Enter draws the chart" e2e_wait 5 size_is 630x430
e2e_check "the chart layout is active" e2e_wait 5 active "$window"
sleep 0.3
shot "$window" chart
tree=$(showing)
e2e_check "the chart layout shows a screen reader its buttons" grep -qx 'push button|Next Mounth|showing' <<<"$tree"
e2e_check "and not the notebook" bash -c "! grep -q '^page tab|' <<<'$tree'"
# Space on the focused Close.
xdotool key space
e2e_check "Close returns to the normal layout" e2e_wait 5 size_is 349x285
e2e_check "and the window is active again" e2e_wait 5 active "$window"
sleep 0.3
shot "$window" after-chart
# Back on "Your Power" by keyboard, then the pointer rests on a meter: its balloon comes.
xdotool key shift+Tab shift+Tab Left
sleep 0.3
windows_before=$(xdotool search --onlyvisible --pid "$E2E_APP" 2>/dev/null | wc -l)
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 65)) $((Y + 150))
sleep 0.2
xdotool mousemove $((X + 66)) $((Y + 152))
balloon_shown() {
    [ "$(xdotool search --onlyvisible --pid "$E2E_APP" 2>/dev/null | wc -l)" -gt "$windows_before" ]
}
e2e_check "a meter shows its balloon after the chart" e2e_wait 5 balloon_shown
sleep 0.3
e2e_screenshot balloon
xdotool mousemove 5 5

# The Setup page: the tabs, OK, the name, the date, then the hide button; Enter there hides the window
# and does not press OK.
before=$(od -An -c "$E2E_TMP/work/zentrel.ini")
xdotool key Right Right Right Right Right
sleep 0.2
shot "$window" help
# The Help page has no picture: under a dark theme too it is the window's silver.
help_page=$(pixel "$E2E_SHOTS/help.png" 20 220)
echo "the Help page shows $help_page"
e2e_check "the Help page is silver under a dark theme" [ "$help_page" = "srgb(192,192,192)" ]
xdotool key Left Left Left
sleep 0.2
shot "$window" setup
xdotool key Tab Tab Tab Tab Return
e2e_check "Enter on the hide button hides the window" e2e_wait 5 bash -c "! xdotool search --onlyvisible --name '^Zentrel by Malvo\$' >/dev/null"
e2e_check "and OK was not pressed" [ "$(od -An -c "$E2E_TMP/work/zentrel.ini")" = "$before" ]

# Minimised by the window manager, the main window comes back with a click on an icon.
e2e_click_icon 1
e2e_require "a click shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
xdotool windowminimize --sync "$window"
e2e_check "minimised, the main window is not shown" bash -c "! xdotool search --onlyvisible --name '^Zentrel by Malvo\$' >/dev/null"
sleep 0.5
e2e_check "a click brings the minimised main window back" e2e_wait 10 click_shows_main_window
e2e_check "active" e2e_wait 5 active "$window"
# Another program's window takes the focus; the next click gives it back to the main window.
"$COVERWINDOW" Cover >"$E2E_TMP/cover.log" 2>&1 &
e2e_track $!
E2E_LOGS+=("$E2E_TMP/cover.log")
cover_active() {
    local cover
    cover=$(e2e_first_line xdotool search --onlyvisible --name '^Cover$') && [ -n "$cover" ] && active "$cover"
}
e2e_require "another program's window has the focus" e2e_wait 10 cover_active
# openbox keeps the focus on a window that has only just opened, whoever asks; a user's click on the tray
# comes later than that.
sleep 1.5
e2e_click_icon 1
e2e_check "a click gives the focus back to the main window" e2e_wait 5 active "$window"

# The popup by keyboard: Tab, Tab, Enter on "About Zentrel"; minimised, the About window comes back.
open_about() {
    e2e_click_icon 3
    e2e_wait 5 e2e_window_viewable Form4 535,396 || return 1
    sleep 0.2
    xdotool key Tab Tab Return
    e2e_wait 5 e2e_window_viewable "About Zentrel by Malvo"
}
e2e_check "the popup's About Zentrel shows the About window" open_about
about=$(e2e_window_id "About Zentrel by Malvo")
# The frames asked for (Motif hints: flags, functions, decorations): About with a title and no buttons,
# the main window with its close box only, neither resizable. openbox keeps its own buttons whatever is
# asked; other window managers draw what is asked.
motif_hints() {
    xprop -id "$1" _MOTIF_WM_HINTS | sed 's/^.* = //'
}
e2e_check "About asks for a frame without buttons" [ "$(motif_hints "$about")" = "0x3, 0x4, 0xa, 0x0, 0x0" ]
e2e_check "the main window asks for its close box only" [ "$(motif_hints "$window")" = "0x3, 0x24, 0x1a, 0x0, 0x0" ]
sleep 0.3
shot "$about" about
tree=$(showing)
e2e_check "a screen reader finds the About window as a dialog named by its caption" \
    grep -qx 'dialog|About Zentrel by Malvo|showing' <<<"$tree"
xdotool windowminimize --sync "$about"
e2e_check "the About window minimised" bash -c "! xdotool search --onlyvisible --name '^About Zentrel by Malvo\$' >/dev/null"
e2e_check "About Zentrel brings the minimised About window back" open_about
e2e_check "Alt+F4 hides the About window" bash -c "xdotool windowactivate --sync $about key alt+F4; sleep 0.5; ! xdotool search --onlyvisible --name '^About Zentrel by Malvo\$' >/dev/null"
grep -v '^$' "$E2E_TMP/zentrel.log" || true

[ "$E2E_FAILED" -eq 0 ]
