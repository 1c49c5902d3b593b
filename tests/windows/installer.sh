#!/usr/bin/env bash
# The Windows installer under Wine on an Xvfb with trayer, as a user runs it, in a prefix that stands in
# for a Windows machine: a silent install (/S) puts the program with its licences into
# %LOCALAPPDATA%\Programs\Zentrel, registers its uninstaller for the user and adds the Start menu's
# shortcut, which starts the program in that folder; the installed zentrel.exe carries its manifest, its
# icon at every size and its copyright. The first run from that shortcut (from another current folder)
# writes the settings into the program's folder, and the StartUp shortcut it adds, opened as at logon
# from the system folder, reads them. An install over it keeps the settings and one of each shortcut. A
# silent uninstall leaves only the settings; an interactive install (its pages by keyboard) starts the
# program at its end, and another with that box unticked does not; an interactive uninstall that is told to delete the settings leaves nothing of what
# the installer and the program made (the prefix's files and registry keys, listed before and after).
#   installer.sh SETUP WINEPROBE VERSION SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/winelib.sh"
SETUP=$1
WINEPROBE=$2
VERSION=$3
E2E_SHOTS=$4/installer
E2E_DATE=$(date +%F)

wine_test_prefix
E2E_LOGS+=("$E2E_TMP/wine.log")

e2e_require "the installer was built" [ -f "$SETUP" ]
e2e_prepare_home
e2e_start_display
e2e_start_tray
"$(dirname "$0")/prefix.sh"
set_short_date dd/MM/yy

# The user's folder in the prefix (Wine names it after the Unix user).
user_folder=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
folder=$user_folder/AppData/Local/Programs/Zentrel
programs=$user_folder/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs
menu_link=$programs/Zentrel/"Zentrel by Malvo.lnk"
startup_link=$programs/StartUp/"Zentrel by Malvo.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrel'

# What the prefix holds: its files under drive C: and its registry keys, one a line, sorted. Wine's own
# bookkeeping that any program started changes (its shell's window and tray settings, the temporary
# folder, the shell's caches, the display and network adapters it finds once a window opens) is left out
# and named here.
snapshot() {
    local out=$1
    {
        (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 \
            ! -path './users/*/Temp' ! -path './users/*/Temp/*' \
            ! -path './users/*/AppData/Local/Temp' ! -path './users/*/AppData/Local/Temp/*' \
            ! -path './windows/temp' ! -path './windows/temp/*' \
            ! -path './users/*/AppData/Local/Microsoft/Windows/Explorer*' \
            ! -path './users/*/AppData/Roaming/Microsoft/Windows/Recent*' \
            -printf 'file %p\n')
        local hive
        for hive in HKCU HKLM; do
            rm -f "$E2E_TMP/hive.reg"
            wine reg export "$hive" "$(windows_path "$E2E_TMP/hive.reg")" /y >>"$E2E_TMP/wine.log" 2>&1
            iconv -f UTF-16LE -t UTF-8 "$E2E_TMP/hive.reg" | tr -d '\r' | sed -n 's/^\[\(.*\)\]$/key \1/p'
        done
    } | grep -v -e '^key HKEY_CURRENT_USER\\Software\\Wine\\' \
        -e '^key HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\' \
        -e '^key HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager' \
        -e '^key HKEY_LOCAL_MACHINE\\Software\\Wine\\' -e '^key HKEY_LOCAL_MACHINE\\Software\\.*\\NetworkCards\\' \
        -e '^key HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Video\\' | LC_ALL=C sort >"$out"
}

# What a later snapshot holds that the first did not, and what it lost.
changes() {
    LC_ALL=C comm -3 "$1" "$2" | sed 's/^\t/+ /; t; s/^/- /'
}

nothing_but() {
    local first=$1 second=$2
    shift 2
    local found expected
    found=$(changes "$first" "$second")
    expected=$(printf '%s\n' "$@" | sed '/^$/d')
    if [ "$found" != "$expected" ]; then
        echo "the prefix changed by:"
        echo "${found:-(nothing)}"
        echo "where only this was expected:"
        echo "${expected:-(nothing)}"
        return 1
    fi
}

lines_of() {
    probe "$@" | tr -d '\r'
}

start_in_of() {
    lines_of shortcut "$(windows_path "$1")" | sed -n 2p | tr 'A-Z' 'a-z'
}

# The program's folder as Windows names it, in lower case.
folder_name=$(echo "c:${folder#"$WINEPREFIX/drive_c"}" | tr '/A-Z' '\\a-z')

# The shortcuts of the program in both groups, one a line.
program_shortcuts() {
    (cd "$programs" && find . -iname '*.lnk' -ipath '*zentrel*' | LC_ALL=C sort)
}

snapshot "$E2E_TMP/before.txt"

# --- A silent install.
started=$SECONDS
wine "$SETUP" /S >>"$E2E_TMP/wine.log" 2>&1
echo "the silent install took $((SECONDS - started)) s"
e2e_require "a silent install puts zentrel.exe into %LOCALAPPDATA%\\Programs\\Zentrel" [ -f "$folder/zentrel.exe" ]
for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6DBus.dll libgcc_s_seh-1.dll libstdc++-6.dll \
    libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll uninstall.exe; do
    e2e_check "with $file" [ -f "$folder/$file" ]
done
e2e_check "the program's licence, the GPL version 3, beside it" grep -q 'GNU GENERAL PUBLIC LICENSE' "$folder/LICENSE.txt"
e2e_check "Qt's notice, with the LGPL version 3, beside the DLLs" \
    grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$folder/Qt-NOTICE.txt"
e2e_check "no tests are installed" [ -z "$(find "$folder" -iname 'tst_*')" ]
value() {
    wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}
e2e_check "the uninstaller is registered for the user by name" [ "$(value DisplayName)" = Zentrel ]
e2e_check "version" [ "$(value DisplayVersion)" = "$VERSION" ]
e2e_check "publisher" [ "$(value Publisher)" = Malvo ]
e2e_check "icon, the program's" bash -c "[[ \"$(value DisplayIcon)\" == *'\\Programs\\Zentrel\\zentrel.exe,0' ]]"
e2e_check "size" bash -c "(( $(value EstimatedSize) > 1000 ))"
e2e_check "uninstall command" bash -c "[[ '$(value UninstallString)' == '\"'*'\\Programs\\Zentrel\\uninstall.exe\"' ]]"
e2e_check "the Start menu has the program in the group Zentrel" [ -f "$menu_link" ]
echo "the Start menu's shortcut: $(lines_of shortcut "$(windows_path "$menu_link")" | tr '\n' ' ')"
e2e_check "which starts in the program's folder" [ "$(start_in_of "$menu_link")" = "$folder_name" ]
e2e_check "no StartUp shortcut before the first run" [ ! -e "$startup_link" ]
e2e_check "a silent install starts no program" e2e_window_hidden "Zentrel by Malvo"

# --- What zentrel.exe carries, read back from the installed file.
lines_of manifest "$(windows_path "$folder/zentrel.exe")" >"$E2E_TMP/manifest.xml" || true
echo "the manifest:" && cat "$E2E_TMP/manifest.xml"
manifest_has() {
    grep -qF "$1" "$E2E_TMP/manifest.xml"
}
IFS=. read -r major minor <<<"$VERSION"
e2e_check "the manifest names the program's assembly by its version in plain numbers" \
    manifest_has "name=\"Malvo.Zentrel\" version=\"$((10#$major)).$((10#$minor)).0.0\""
e2e_check "the manifest asks to run as the invoker" manifest_has 'level="asInvoker"'
e2e_check "is aware of each monitor's scale (v2)" manifest_has '>PerMonitorV2</dpiAwareness>'
e2e_check "names Windows 10 and 11" manifest_has 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'
e2e_check "and the common controls, version 6" \
    bash -c "grep -qF 'name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"' '$E2E_TMP/manifest.xml'"
e2e_check "the manifest is well-formed XML" python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    "$E2E_TMP/manifest.xml"
icons=$(lines_of icons "$(windows_path "$folder/zentrel.exe")" | tr '\n' ' ' || true)
echo "the icon's sizes: $icons"
e2e_check "the icon has 16, 24, 32, 48 and 256 pixels" [ "$icons" = "16x16 24x24 32x32 48x48 256x256 " ]
copyright=$(lines_of version "$(windows_path "$folder/zentrel.exe")" LegalCopyright || true)
echo "the copyright: $copyright"
e2e_check "the version information names the licence" \
    [ "$copyright" = "Copyright (C) 2026 Malvo and the Zentrel maintainers. GNU GPL version 3 or later." ]

# Opens a shortcut as the shell does, from the system folder.
open_shortcut() {
    local status=0
    wine "$WINEPROBE" open "$(windows_path "$1")" "$(windows_path "$E2E_TMP/opened.txt")" >>"$E2E_TMP/wine.log" 2>&1 ||
        status=$?
    echo "opened $(basename "$1") with the current folder $(tr -d '\r' <"$E2E_TMP/opened.txt" 2>/dev/null) (status $status)"
    return "$status"
}

# --- The first run, from the Start menu's shortcut, opened from the system folder.
e2e_check "the Start menu's shortcut opens" open_shortcut "$menu_link"
e2e_require "the Start menu's shortcut starts the first run's Setup" e2e_wait 20 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")
e2e_check "the first run adds the program to StartUp" e2e_wait 20 [ -f "$startup_link" ]
e2e_check "the groups are shown" e2e_wait 10 groups_shown
sleep 1
e2e_check "their folder windows close" e2e_wait 60 close_groups
type_setup "$window"
xdotool key Return
e2e_check "Enter writes zentrel.ini into the program's folder" e2e_wait 5 holds_annas_settings "$folder/zentrel.ini"
e2e_check "and nowhere else" [ -z "$(find "$WINEPREFIX/drive_c" -iname zentrel.ini ! -path "$folder/*")" ]
echo "the StartUp shortcut: $(lines_of shortcut "$(windows_path "$startup_link")" | tr '\n' ' ')"
e2e_check "the StartUp shortcut starts in the program's folder" [ "$(start_in_of "$startup_link")" = "$folder_name" ]
e2e_check "the first run's Start menu shortcut does too" [ "$(start_in_of "$menu_link")" = "$folder_name" ]
e2e_require "three icons docked in the tray" e2e_wait 15 icons_docked 3
close_shell_started() {
    e2e_require "a right click shows the popup" open_popup
    xdotool mousemove 580 436 click 1
    e2e_check "Close ends the program and removes its icons" e2e_wait 15 icons_docked 0
    sleep 1
}
close_shell_started

# --- At logon: the StartUp shortcut, opened from the system folder, reads the user's settings.
logon() {
    e2e_check "the StartUp shortcut opens" open_shortcut "$startup_link"
    e2e_require "the StartUp shortcut starts the program" e2e_wait 20 icons_docked 3
    e2e_check "with Anna's levels of today" e2e_wait 5 tooltips_of_today
    e2e_check "and no Setup" e2e_window_hidden "Zentrel by Malvo"
    close_shell_started
}
logon

# --- An install over it keeps the settings and one of each shortcut.
cp "$folder/zentrel.ini" "$E2E_TMP/settings.ini"
program_shortcuts >"$E2E_TMP/shortcuts-before.txt"
echo "the program's shortcuts: $(tr '\n' ' ' <"$E2E_TMP/shortcuts-before.txt")"
wine "$SETUP" /S >>"$E2E_TMP/wine.log" 2>&1
e2e_check "an install over the first keeps zentrel.ini byte for byte" cmp "$folder/zentrel.ini" "$E2E_TMP/settings.ini"
e2e_check "and leaves one of each shortcut" \
    [ "$(program_shortcuts)" = "$(printf './StartUp/Zentrel by Malvo.lnk\n./Zentrel/Zentrel by Malvo.lnk')" ]
logon

# --- A silent uninstall removes all but the settings, which are the user's.
wine "$folder/uninstall.exe" /S >>"$E2E_TMP/wine.log" 2>&1
uninstalled() {
    ! wine reg query "$uninstall_key" >/dev/null 2>&1 && [ ! -e "$folder/uninstall.exe" ]
}
e2e_require "a silent uninstall ends" e2e_wait 30 uninstalled
sleep 1
snapshot "$E2E_TMP/after-silent.txt"
kept=./${folder#"$WINEPREFIX/drive_c/"}
e2e_check "it leaves nothing behind but zentrel.ini in the program's folder" \
    nothing_but "$E2E_TMP/before.txt" "$E2E_TMP/after-silent.txt" \
    "+ file $(dirname "$kept")" "+ file $kept" "+ file $kept/zentrel.ini"
e2e_check "the settings it keeps are Anna's" cmp "$folder/zentrel.ini" "$E2E_TMP/settings.ini"

# --- An interactive install, its pages by keyboard, starts the program at its end, which finds the
# settings it kept.
# The installer's and uninstaller's windows, whose titles begin with their captions; the names of the
# windows shown when there is none.
wizard() {
    local id
    id=$(xdotool search --onlyvisible --name "^Zentrel $VERSION $1" 2>/dev/null | head -n 1)
    if [ -z "$id" ]; then
        echo "no window \"Zentrel $VERSION $1\"; shown: $(for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            xdotool getwindowname "$w"; done | sort -u | tr '\n' '|')" >&2
        return 1
    fi
    echo "$id"
}
shown() {
    wizard "$1" >/dev/null 2>&1
}
# Presses a key in the installer's ("Setup") or uninstaller's ("Uninstall") window.
press_on() {
    local id
    id=$(wizard "$1") || return 1
    xdotool windowfocus --sync "$id" key "$2"
}
# An interactive install, its pages by keyboard: I Agree, Install, then on the finish page the keys
# given, and Finish (with no key, "Start Zentrel" stays ticked). The first word names its screenshots.
installed_since() {
    [ "$folder/uninstall.exe" -nt "$1" ] && wine reg query "$uninstall_key" >/dev/null 2>&1
}
interactive_install() {
    local name=$1
    shift
    touch "$E2E_TMP/stamp"
    sleep 1
    (exec wine "$SETUP" >>"$E2E_TMP/wine.log" 2>&1) &
    e2e_track $!
    e2e_wait 20 shown Setup || wizard Setup >/dev/null || true
    e2e_require "the installer shows its first page" shown Setup
    sleep 1
    e2e_screenshot "$name-licence"
    press_on Setup Return # I Agree
    sleep 1
    e2e_screenshot "$name-folder"
    press_on Setup Return # Install
    e2e_require "Install installs" e2e_wait 30 installed_since "$E2E_TMP/stamp"
    sleep 2
    local key
    for key; do
        press_on Setup "$key"
        sleep 0.5
    done
    e2e_screenshot "$name-finish"
    press_on Setup Return # Finish
    e2e_check "Finish ends the installer" e2e_wait 10 \
        bash -c "! xdotool search --onlyvisible --name '^Zentrel $VERSION Setup' >/dev/null"
}
interactive_install first
e2e_check "Finish starts the program in its folder, with Anna's levels" e2e_wait 20 tooltips_of_today
e2e_check "and no Setup" e2e_window_hidden "Zentrel by Malvo"
e2e_require "three icons docked" icons_docked 3
close_shell_started

# --- An interactive install over it with "Start Zentrel" unticked (Alt+S) starts nothing.
interactive_install unticked alt+s
sleep 5
e2e_check "with the box unticked, no program starts" icons_docked 0
e2e_check "and no window" e2e_window_hidden "Zentrel by Malvo"
e2e_check "the settings are still Anna's" cmp "$folder/zentrel.ini" "$E2E_TMP/settings.ini"
e2e_check "the installed folder stays registered as the one to install into" \
    bash -c "[ \"\$(wine reg query '$uninstall_key' /v InstallLocation | tr -d '\r' | grep -c 'Programs.Zentrel')\" = 1 ]"

# --- An interactive uninstall, told to delete the settings too, leaves nothing behind.
(exec wine "$folder/uninstall.exe" >>"$E2E_TMP/wine.log" 2>&1) &
e2e_track $!
e2e_wait 20 shown Uninstall || wizard Uninstall >/dev/null || true
e2e_require "the uninstaller shows its page" shown Uninstall
sleep 1
e2e_screenshot uninstall
press_on Uninstall Return # Uninstall
question() {
    xdotool search --onlyvisible --name "^Zentrel $VERSION Uninstall" | wc -l | grep -qx 2
}
e2e_check "the uninstaller asks before it deletes the settings" e2e_wait 15 question
sleep 0.5
e2e_screenshot question
ids=$(xdotool search --onlyvisible --name "^Zentrel $VERSION Uninstall")
box=$(for id in $ids; do xwininfo -id "$id" | awk -v id="$id" '/Width:/ {w = $2} /Height:/ {h = $2} END {print w * h, id}'; done | sort -n | head -n 1 | cut -d' ' -f2)
xdotool windowfocus --sync "$box" key y
e2e_require "the interactive uninstall ends its work" e2e_wait 30 uninstalled
sleep 1
press_on Uninstall Return || true # Close
e2e_check "the uninstaller closes" e2e_wait 10 bash -c "! xdotool search --onlyvisible --name '^Zentrel $VERSION Uninstall' >/dev/null"
snapshot "$E2E_TMP/after.txt"
e2e_check "the prefix holds no file and no registry key it did not hold before the first install" \
    nothing_but "$E2E_TMP/before.txt" "$E2E_TMP/after.txt"

[ "$E2E_FAILED" -eq 0 ]
