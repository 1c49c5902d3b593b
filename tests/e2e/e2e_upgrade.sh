#!/usr/bin/env bash
# The Debian package installed over the first packages, for a user whose first run with them is long
# past (zentrel.ini is there): those packages' first run wrote its four files under the name "zentrel",
# without TryExec. The next start of the new package's program replaces them by the program's own, in the
# same folder and with the user's off switch, as a first run would have written them: the session starts
# the program once, from the new entry, and once the package is gone (as after `apt remove`) the session
# starts nothing and the menu shows nothing. Entries that start another build are left alone.
#   e2e_upgrade.sh CPACK BUILD-DIR VERSION
set -euo pipefail
source "$(dirname "$0")/lib.sh"
CPACK=$1
BUILD=$2
VERSION=$3
E2E_DATE=2026-12-20

"$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$E2E_TMP/out" >"$E2E_TMP/cpack.log" 2>&1
E2E_LOGS+=("$E2E_TMP/cpack.log")
root=$E2E_TMP/root
dpkg-deb -x "$E2E_TMP/out/zentrel_${VERSION}-"*.deb "$root"
program=$root/usr/bin/zentrel

e2e_prepare_home
e2e_start_display
work=$E2E_TMP/work
printf 'Anna;24/12/65\r\n' >"$work/zentrel.ini"

# The first packages' four files, as their first run in the working folder wrote them; the autostart
# entry switched off for GNOME by the user.
entry="[Desktop Entry]
Type=Application
Name=Zentrel by Malvo
Exec=$program
Path=$work
Icon=zentrel
Terminal=false"
mkdir -p "$XDG_CONFIG_HOME/autostart" "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/desktop-directories" \
    "$XDG_CONFIG_HOME/menus/applications-merged"
printf '%s\nX-KDE-autostart-after=panel\nX-LXQt-Need-Tray=true\nX-GNOME-Autostart-Delay=3\nX-GNOME-Autostart-enabled=false\n' \
    "$entry" >"$XDG_CONFIG_HOME/autostart/zentrel.desktop"
printf '%s\n' "$entry" >"$XDG_DATA_HOME/applications/zentrel.desktop"
printf '[Desktop Entry]\nType=Directory\nName=Zentrel\nIcon=zentrel\n' \
    >"$XDG_DATA_HOME/desktop-directories/zentrel-zentrel.directory"
cat >"$XDG_CONFIG_HOME/menus/applications-merged/zentrel-zentrel.menu" <<'MENU'
<!DOCTYPE Menu PUBLIC "-//freedesktop//DTD Menu 1.0//EN"
 "http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd">
<Menu>
  <Name>Applications</Name>
  <Menu>
    <Name>Zentrel</Name>
    <Directory>zentrel-zentrel.directory</Directory>
    <Include>
      <Filename>zentrel.desktop</Filename>
    </Include>
  </Menu>
</Menu>
MENU
former=("$XDG_CONFIG_HOME/autostart/zentrel.desktop" "$XDG_DATA_HOME/applications/zentrel.desktop"
    "$XDG_DATA_HOME/desktop-directories/zentrel-zentrel.directory"
    "$XDG_CONFIG_HOME/menus/applications-merged/zentrel-zentrel.menu")
current=("$XDG_CONFIG_HOME/autostart/org.malvo.zentrel.desktop" "$XDG_DATA_HOME/applications/org.malvo.zentrel.desktop"
    "$XDG_DATA_HOME/desktop-directories/org.malvo.zentrel-zentrel.directory"
    "$XDG_CONFIG_HOME/menus/applications-merged/org.malvo.zentrel-zentrel.menu")

# The session's autostart: openbox's reading of the XDG autostart folders, as at a logon.
autostart_reader=$(grep -m 1 '/openbox-xdg-autostart$' <<<"$(dpkg -L openbox)")
listing() {
    XDG_CONFIG_DIRS=$E2E_TMP/no-system-autostart "$autostart_reader" --list
}
echo "before the start:"
listing

export PATH=$root/usr/bin:$PATH XDG_DATA_DIRS=$root/usr/share:/usr/share
ZENTREL=$program

# Another build's entry of the former name is that build's: a start of this program leaves it.
other=$E2E_TMP/other/zentrel
mkdir -p "$(dirname "$other")"
cp "$program" "$other"
mv "${former[0]}" "$E2E_TMP/ours.desktop"
sed "s|^Exec=.*|Exec=$other|" "$E2E_TMP/ours.desktop" >"${former[0]}"
cp "${former[0]}" "$E2E_TMP/other.before"
e2e_start_program
e2e_check "the program shows its reading in the main window (no tray here)" e2e_wait 15 e2e_window_viewable "Zentrel by Malvo"
# The menu entry of the former name starts this program: it goes at the same start.
e2e_check "the former menu entry of this program is replaced" e2e_wait 10 [ -s "${current[1]}" ]
e2e_check "another build's autostart entry is left as it was" cmp "$E2E_TMP/other.before" "${former[0]}"
e2e_check "and no autostart entry of this program's is added" [ ! -e "${current[0]}" ]
e2e_end 10 "$E2E_APP"
mv "$E2E_TMP/ours.desktop" "${former[0]}"

e2e_start_program
replaced() {
    local file
    for file in "${former[@]}"; do [ ! -e "$file" ] || return 1; done
    for file in "${current[@]}"; do [ -s "$file" ] || return 1; done
}
e2e_check "the next start replaces the former autostart entry" e2e_wait 15 replaced
e2e_check "the program shows its reading again" e2e_wait 15 e2e_window_viewable "Zentrel by Malvo"
ls -l "$XDG_CONFIG_HOME/autostart" "$XDG_DATA_HOME/applications"
autostart=${current[0]}
cat "$autostart"
e2e_check "the new autostart entry starts the program" grep -qxF "Exec=$program" "$autostart"
e2e_check "and names it in TryExec" grep -qxF "TryExec=$program" "$autostart"
e2e_check "in the folder of its settings" grep -qxF "Path=$work" "$autostart"
e2e_check "with the user's off switch" grep -qxF "X-GNOME-Autostart-enabled=false" "$autostart"
e2e_check "the new menu entry starts it there too" grep -qxF "Path=$work" "${current[1]}"
for file in "${current[@]:0:2}"; do
    e2e_check "$(basename "$file") is valid" desktop-file-validate "$file"
done
e2e_check "the settings are as they were" [ "$(cat "$work/zentrel.ini")" = $'Anna;24/12/65\r' ]
out=$(listing)
echo "$out"
e2e_check "the session finds one entry of the program" [ "$(grep -c '^\[.\] Zentrel by Malvo$' <<<"$out")" -eq 1 ]
e2e_check "and it is the new one" grep -qF "File: $autostart" <<<"$out"
e2e_end 10 "$E2E_APP"

# The package removed, as after `apt remove`: the entry left in the home is skipped for its TryExec.
rm -rf "${root:?}/usr"
out=$(listing)
echo "$out"
e2e_check "once the package is gone the session starts nothing" [ "$(grep -c '^\[\*\] Zentrel by Malvo$' <<<"$out")" -eq 0 ]
e2e_check "for the entry's TryExec" grep -qF "Excluded by: TryExec ($program)" <<<"$out"

[ "$E2E_FAILED" -eq 0 ]
