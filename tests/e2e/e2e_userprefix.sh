#!/usr/bin/env bash
# `cmake --install --prefix ~/.local` puts the installed menu entry in the very folder where the first run
# keeps the user's own entry under the same name. Neither clobbers the other: an install keeps the first
# run's entry (and leaves it out of install_manifest.txt), the first run of the installed program takes
# the installed entry's place, and the removal the README gives (the files of the manifest, then the
# first run's four files) leaves nothing of Zentrel's in the home.
#   e2e_userprefix.sh CMAKE BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
CMAKE=$1
BUILD=$2
E2E_DATE=2026-12-20
manifest=$BUILD/install_manifest.txt

e2e_prepare_home
e2e_start_display
prefix=$HOME/.local
work=$E2E_TMP/work
entries=("$XDG_CONFIG_HOME/autostart/org.malvo.zentrel.desktop" "$XDG_DATA_HOME/applications/org.malvo.zentrel.desktop"
    "$XDG_DATA_HOME/desktop-directories/org.malvo.zentrel-zentrel.directory"
    "$XDG_CONFIG_HOME/menus/applications-merged/org.malvo.zentrel-zentrel.menu")
menu_entry=${entries[1]}
written() {
    local file
    for file in "${entries[@]}"; do [ -s "$file" ] || return 1; done
}
install_here() {
    "$CMAKE" --install "$BUILD" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || { cat "$E2E_TMP/install.log"; return 1; }
    grep -i 'applications' "$E2E_TMP/install.log" || true
}
first_run() {
    rm -f "$work/zentrel.ini"
    e2e_start_program
    e2e_check "$1: the first run writes its entries" e2e_wait 15 written
    e2e_check "$1: and shows the Setup page" e2e_wait 15 e2e_window_viewable "Zentrel by Malvo"
    e2e_end 10 "$E2E_APP"
}
# What is left of Zentrel in the home, one file a line.
left_in_home() {
    find "$HOME" \( -name '*zentrel*' -o -name 'org.malvo.*' \) -not -type d -print | sort
}

# 1. The first run of a build, then the install into ~/.local.
ZENTREL=$BUILD/app/zentrel
first_run "a build"
cp "$menu_entry" "$E2E_TMP/first-run.desktop"
e2e_require "the install succeeds" install_here
e2e_check "the install keeps the first run's menu entry" cmp "$E2E_TMP/first-run.desktop" "$menu_entry"
e2e_check "and lists it nowhere in install_manifest.txt" bash -c '! grep -qxF "$1" "$2"' _ "$menu_entry" "$manifest"
e2e_check "the installed program is there" [ -x "$prefix/bin/zentrel" ]
xargs -d '\n' rm -f <"$manifest"
e2e_check "a removal by the manifest leaves the first run's four files" written
e2e_check "the installed program is gone" [ ! -e "$prefix/bin/zentrel" ]
rm -f "${entries[@]}"

# 2. The install first, then the installed program's first run, then the install again.
e2e_require "the install succeeds" install_here
e2e_check "the install puts the menu entry there" grep -qxF "Exec=zentrel" "$menu_entry"
ZENTREL=$prefix/bin/zentrel
first_run "the installed program"
e2e_check "its menu entry takes the installed entry's place" grep -qxF "Path=$work" "$menu_entry"
e2e_check "and starts the installed program" grep -qxF "Exec=$prefix/bin/zentrel" "$menu_entry"
cp "$menu_entry" "$E2E_TMP/first-run.desktop"
e2e_require "the install succeeds again" install_here
e2e_check "the second install keeps the first run's menu entry" cmp "$E2E_TMP/first-run.desktop" "$menu_entry"
e2e_check "and leaves it out of install_manifest.txt" bash -c '! grep -qxF "$1" "$2"' _ "$menu_entry" "$manifest"
# The README's removal: the files in the manifest, then the first run's four.
xargs -d '\n' rm -f <"$manifest"
rm -f "${entries[@]}"
left=$(left_in_home)
[ -z "$left" ] || echo "$left"
e2e_check "the removal leaves nothing of Zentrel's in the home" [ -z "$left" ]

[ "$E2E_FAILED" -eq 0 ]
