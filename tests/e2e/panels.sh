#!/usr/bin/env bash
# The real panels of the desktops, each started as its desktop starts it, on the display and the buses of
# the test. The test's buses start nothing by themselves, so each daemon a panel asks the bus for is
# started here beside it. Sourced after lib.sh.
#   e2e_start_panel NAME   plasma, gnome, xfce, lxqt or tint2; returns once the panel shows items
#   e2e_stop_panel         ends the panel and what was started with it
E2E_PANEL_PIDS=()

# What differs between the desktops' releases, told by what is installed. Plasma 5 (Debian 12) and
# Plasma 6 (Debian 13) name their module daemon by the major version, and with it its bus name and
# interface (org.kde.kded5 or org.kde.kded6); Plasma 6's shortcut daemon is a library's program,
# kglobalacceld, where Plasma 5 had kglobalaccel5; KDE_SESSION_VERSION tells the session's programs the
# version. KWin 6's scripts ask the workspace for its windows and the active window by those words, where
# KWin 5's said clients. GNOME Shell loads its extensions as ES modules from version 45 on (GNOME 48 on Debian 13) and
# as scripts with `imports` before (GNOME 43 on Debian 12): e2e_gnome_modules says which.
if command -v kded6 >/dev/null 2>&1; then
    E2E_KDE_VERSION=6
    E2E_KGLOBALACCEL=/usr/lib/x86_64-linux-gnu/libexec/kglobalacceld
    E2E_KWIN_WINDOWS="workspace.windowList()"
    E2E_KWIN_ACTIVE=workspace.activeWindow
else
    E2E_KDE_VERSION=5
    E2E_KGLOBALACCEL=kglobalaccel5
    E2E_KWIN_WINDOWS="workspace.clientList()"
    E2E_KWIN_ACTIVE=workspace.activeClient
fi
E2E_KDED=kded$E2E_KDE_VERSION
e2e_gnome_major() {
    gnome-shell --version | sed -nE 's/^GNOME Shell ([0-9]+).*/\1/p'
}
e2e_gnome_modules() {
    [ "$(e2e_gnome_major)" -ge 45 ]
}

e2e_panel_spawn() {
    local log=$1
    shift
    "$@" >>"$E2E_TMP/$log.log" 2>&1 &
    e2e_track $!
    E2E_PANEL_PIDS+=($!)
    [[ " ${E2E_LOGS[*]} " == *" $E2E_TMP/$log.log "* ]] || E2E_LOGS+=("$E2E_TMP/$log.log")
}

# Has kded load its status-notifier watcher.
e2e_load_watcher_module() {
    gdbus call --session --dest "org.kde.$E2E_KDED" --object-path /kded \
        --method "org.kde.$E2E_KDED.loadModule" statusnotifierwatcher >/dev/null 2>&1
}

e2e_watcher_has_host() {
    e2e_output_has -F true gdbus call --session --dest org.kde.StatusNotifierWatcher \
        --object-path /StatusNotifierWatcher --method org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered 2>/dev/null
}

# GNOME Shell has started and its AppIndicator extension watches for items.
gnome_shell_up() {
    grep -q 'GNOME Shell started' "$E2E_TMP/panel.log" &&
        e2e_output_has -F true gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher
}

e2e_xembed_tray_owned() {
    [ -n "$(e2e_selection_owner _NET_SYSTEM_TRAY_S0)" ]
}

# The window that owns an X selection, empty when none does.
e2e_selection_owner() {
    python3 - "$1" <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
if display:
    owner = x.XGetSelectionOwner(display, x.XInternAtom(display, sys.argv[1].encode(), 0))
    if owner:
        print(hex(owner))
PY
}

e2e_start_openbox() {
    e2e_panel_spawn openbox openbox
    e2e_wait 10 e2e_window_manager_up
}

e2e_start_panel() {
    E2E_PANEL=$1
    case $1 in
    tint2)
        e2e_start_openbox
        e2e_panel_spawn panel tint2
        e2e_wait 20 e2e_xembed_tray_owned
        ;;
    xfce)
        mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
        cp /etc/xdg/xfce4/panel/default.xml "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"
        e2e_start_openbox
        e2e_panel_spawn xfconfd /usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd
        e2e_panel_spawn panel xfce4-panel --disable-wm-check
        e2e_wait 30 e2e_watcher_has_host
        ;;
    lxqt)
        mkdir -p "$XDG_CONFIG_HOME/lxqt"
        cp /usr/share/lxqt/panel.conf "$XDG_CONFIG_HOME/lxqt/panel.conf"
        e2e_start_openbox
        e2e_panel_spawn panel env XDG_CURRENT_DESKTOP=LXQt lxqt-panel
        e2e_wait 30 e2e_watcher_has_host
        ;;
    plasma)
        e2e_panel_spawn kwin env LIBGL_ALWAYS_SOFTWARE=1 KWIN_COMPOSE=N kwin_x11
        e2e_panel_spawn kded "$E2E_KDED"
        # Without the activity manager the shell loads no panel at all.
        e2e_panel_spawn activities /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
        e2e_panel_spawn kglobalaccel "$E2E_KGLOBALACCEL"
        e2e_wait 30 e2e_load_watcher_module
        e2e_panel_spawn panel env LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND=software plasmashell
        e2e_wait 90 e2e_watcher_has_host
        # The panel is drawn a few seconds after its host registers.
        sleep 5
        ;;
    gnome)
        # Settings in a file of the test's home rather than through a settings daemon on the bus.
        export GSETTINGS_BACKEND=keyfile
        gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']"
        # gnome-shell ends at start without a system bus: it gets the test's stand-in for one.
        e2e_panel_spawn panel env XDG_CURRENT_DESKTOP=GNOME LIBGL_ALWAYS_SOFTWARE=1 \
            gnome-shell --x11 --replace --sm-disable
        e2e_wait 90 gnome_shell_up
        sleep 2
        xdotool key Escape
        ;;
    *)
        echo "unknown panel $1" >&2
        return 1
        ;;
    esac
}

e2e_stop_panel() {
    e2e_end 10 "${E2E_PANEL_PIDS[@]}"
    E2E_PANEL_PIDS=()
}

# The items that the watcher lists, one bus name a line.
e2e_watched_items() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
        RegisteredStatusNotifierItems 2>/dev/null | grep -oE "org\.kde\.StatusNotifierItem-[0-9]+-[0-9]+" | sort -u
}

# Whether every mapped top-level window of that name asks to be left out of taskbars and pagers.
e2e_skips_taskbar() {
    local id found=1
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        local state
        state=$(xprop -id "$id" _NET_WM_STATE)
        grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" && grep -q _NET_WM_STATE_SKIP_PAGER <<<"$state" || return 1
        found=0
    done
    return $found
}

# The program's icon windows docked in the XEmbed tray of the panel, one id a line.
e2e_xembed_icons() {
    xwininfo -root -tree 2>/dev/null | grep -E '"zentrel": \("zentrel" "zentrel"\)  (1[6-9]|2[0-9]|3[0-9]|4[0-8])x' |
        awk '{print $1}'
}

# What the tests on a session's own watcher share: the program's items as the watcher lists them, their
# tooltips, and what a host asks of the emotional item.
e2e_watched_count() {
    [ "$(e2e_watched_items | wc -l)" -eq "$1" ]
}

# Checks the tooltips of the watched items for Anna, born 24/12/65, on the test's day.
e2e_check_watched_tooltips() {
    local levels tooltips item
    mapfile -t levels < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')
    tooltips=$(for item in $(e2e_watched_items); do e2e_item_property "$item" ToolTip; done)
    e2e_check "the emotional tooltip" grep -qF "Dear Anna, you have ${levels[0]} % of your emotional power" <<<"$tooltips"
    e2e_check "the intellectual tooltip" grep -qF "Hello Anna, you have ${levels[1]} % of your intellectual power" <<<"$tooltips"
    e2e_check "the physical tooltip" grep -qF "Well Anna, you have ${levels[2]} % of your physical power" <<<"$tooltips"
}

# The watched item of a cycle (the Id zentrel-CYCLE); nothing when there is none.
e2e_watched_item_of() {
    local candidate
    for candidate in $(e2e_watched_items); do
        if e2e_output_has -F "'zentrel-$1'" e2e_item_property "$candidate" Id; then
            echo "$candidate"
        fi
    done
}

# Starts the program on a Wayland session through XWayland or natively (MODE xwayland or native) and
# checks it as a host sees it: three items with the session's watcher, Qt's platform of that mode
# (E2E_PLATFORM: xcb or wayland), today's tooltips; E2E_ITEM is then the emotional item.
e2e_start_program_with_items() {
    E2E_PLATFORM=xcb
    if [ "$1" = native ]; then
        E2E_PLATFORM=wayland
        E2E_FULL_STACKS=1
    fi
    e2e_start_program
    e2e_require "three items with the session's watcher" e2e_wait 20 e2e_watched_count 3
    e2e_check "the program runs on Qt's $E2E_PLATFORM platform" grep -q "libq$E2E_PLATFORM[-.]" "/proc/$E2E_APP/maps"
    e2e_check_watched_tooltips
    E2E_ITEM=$(e2e_watched_item_of emotional)
    e2e_require "an item with the Id zentrel-emotional" [ -n "$E2E_ITEM" ]
}

# An item's exported menu: its layout (e2e_menu_layout ITEM), the labels (one a line) and the id of the
# entry of a label in a layout, and a click on the entry of a label of E2E_ITEM's menu, as a host sends it.
e2e_menu_layout() {
    gdbus call --session --dest "$1" --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- \
        0 -1 '@as []' || true
}
e2e_menu_labels() {
    grep -oE "'label': <'[^']*'>" <<<"$1" | sed -E "s/'label': <'(.*)'>/\1/"
}
e2e_menu_id() {
    grep -oE "<\(([0-9]+), \{[^}]*'label': <'$2'>" <<<"$1" | grep -oE '^<\([0-9]+' | tr -dc 0-9
}
e2e_menu_click() {
    local id
    id=$(e2e_menu_id "$(e2e_menu_layout "$E2E_ITEM")" "$1")
    [ -n "$id" ] && gdbus call --session --dest "$E2E_ITEM" --object-path /MenuBar \
        --method com.canonical.dbusmenu.Event -- "$id" clicked '<0>' 'uint32 0' >/dev/null
}

# A method of the item that a host calls on a click: Activate or ContextMenu.
e2e_item_call() {
    gdbus call --session --dest "$E2E_ITEM" --object-path /StatusNotifierItem \
        --method "org.kde.StatusNotifierItem.$1" 0 0 >/dev/null
}
