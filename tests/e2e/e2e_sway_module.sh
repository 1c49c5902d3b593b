#!/usr/bin/env bash
# `zentrel --reading --format waybar` as waybar's custom module shows it, in a headless sway session:
# two modules of the README's kind, one on a day when the emotional cycle flashes in the tray and one on
# a day when none does. Each module's style colours its background by the classes it is given, so the
# bar's picture tells that both showed their output and that only the first carried "flashing".
#   e2e_sway_module.sh ZENTREL SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panels.sh"
source "$(dirname "$0")/sway.sh"
ZENTREL=$1
E2E_SHOTS=$2/sway-module

e2e_prepare_sway_home
e2e_start_sway native
settings=$E2E_TMP/work/zentrel.ini
printf 'Anna;24/12/65\r\n' >"$settings"
[ "${#E2E_AS[@]}" -eq 0 ] || chown 65534:65534 "$settings"

# On 12 January 2027 Anna's emotional level is 81 % (flashing), on 20 December 2026 no level flashes.
for day in 2027-01-12 2026-12-20; do
    "$ZENTREL" --reading --format waybar --settings "$settings" --date "$day" | tee -a "$E2E_TMP/modules.log"
done
E2E_LOGS+=("$E2E_TMP/modules.log")
module() {
    printf '{"exec": "%s --reading --format waybar --settings %s --date %s", "return-type": "json", "interval": 3600}' \
        "$ZENTREL" "$settings" "$1"
}
cat >"$E2E_TMP/waybar.json" <<CONF
{"layer": "top", "position": "top", "height": 28, "modules-left": ["custom/zentrel", "custom/calm"],
 "modules-right": ["clock"],
 "custom/zentrel": $(module 2027-01-12),
 "custom/calm": $(module 2026-12-20)}
CONF
cat >"$E2E_TMP/waybar.css" <<'CSS'
* { font-family: sans-serif; font-size: 14px; }
window#waybar { background: #202020; color: #ffffff; }
#custom-zentrel, #custom-calm { background: #00ffff; color: #000000; padding: 0 8px; margin: 0 4px; }
#custom-zentrel.flashing, #custom-calm.flashing { background: #ff00ff; }
CSS
env -u DISPLAY GDK_BACKEND=wayland "${E2E_AS[@]}" waybar --config "$E2E_TMP/waybar.json" \
    --style "$E2E_TMP/waybar.css" >"$E2E_TMP/waybar.log" 2>&1 &
e2e_track $!
E2E_LOGS+=("$E2E_TMP/waybar.log")

# How many pixels of the bar's top 28 rows have that colour.
bar_pixels() {
    timeout 10 grim -g "0,0 1024x28" "$E2E_TMP/bar.png" 2>/dev/null || return 1
    convert "$E2E_TMP/bar.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean*w*h]' info:
}
both_shown() {
    local flashing calm
    flashing=$(bar_pixels '#ff00ff') && calm=$(bar_pixels '#00ffff') &&
        awk -v a="$flashing" -v b="$calm" 'BEGIN { exit !(a > 200 && b > 200) }'
}
e2e_check "the bar shows the flashing module in its flashing colour and the other in its own" e2e_wait 20 both_shown
echo "flashing: $(bar_pixels '#ff00ff') pixels, calm: $(bar_pixels '#00ffff') pixels"
e2e_grim bar
[ "$E2E_FAILED" -eq 0 ]
