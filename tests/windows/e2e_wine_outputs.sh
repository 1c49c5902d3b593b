#!/usr/bin/env bash
# The Windows program's command-line outputs under Wine, from the program folder as a user unpacks it:
# --reading in its three formats, printed into a console the program was started from (it attaches to
# its parent's console) as well as into a file; --chart writes the 630 x 430 picture with its three
# curves and no window on the display; --calendar writes an iCalendar file whose days are those the
# levels give (read back with python3-icalendar); a wrong value ends with status 2 and says why.
#   e2e_wine_outputs.sh PROGRAM-FOLDER SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/winelib.sh"
PROGRAM_FOLDER=$1
E2E_SHOTS=$2/wine-outputs

wine_test_prefix

e2e_prepare_home
e2e_start_display
"$(dirname "$0")/prefix.sh"
set_short_date dd/MM/yy

work=$E2E_TMP/work
copy_program_folder "$PROGRAM_FOLDER" "$work"
printf 'Anna;24/12/65\r\n' >"$work/zentrel.ini"

# Runs the program in its folder with its output in files; prints its status.
run() {
    (cd "$work" && wine zentrel.exe "$@" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err") && echo 0 || echo $?
}

# 20 December 2026 is day 22276 of a life from 24 December 1965: 28, 59 and 43 %.
expected=$'Dear Anna, you have 28 % of your emotional power\r
Hello Anna, you have 59 % of your intellectual power\r
Well Anna, you have 43 % of your physical power\r'
code=$(run --reading --date 2026-12-20)
e2e_check "--reading ends with status 0" [ "$code" = 0 ]
e2e_check "--reading prints the three tooltips into a file" [ "$(cat "$E2E_TMP/out")" = "$expected" ]
# A console the program was started from, through cmd in a terminal of its own: the program has no
# console of its own and attaches to cmd's.
# The terminal reads UTF-8.
printf 'Chlo\xe9;24/12/65\r\n' >"$work/chloe.ini"
(cd "$work" && LC_ALL=C.UTF-8 timeout 60 script -qec \
    "wine cmd /c 'zentrel.exe --reading --date 20/12/26 & zentrel.exe --reading --date 20/12/26 --settings chloe.ini'" \
    /dev/null </dev/null >"$E2E_TMP/console" 2>&1) || true
# Wine's console draws on the terminal: each blank as an erase and a step right, the cursor hidden and
# shown around each character.
esc=$'\e'
sed -e "s/$esc\[K$esc\[1C/ /g" -e "s/$esc\[[?0-9;]*[A-Za-z]//g" -e 's/\r//g' "$E2E_TMP/console" >"$E2E_TMP/console.txt"
echo "--- the console showed:"
cat "$E2E_TMP/console.txt"
in_console() {
    grep -qxF "$1" "$E2E_TMP/console.txt"
}
e2e_check "--reading prints into the console it was started from" in_console "Hello Anna, you have 59 % of your intellectual power"
e2e_check "with a name outside ASCII as it is" in_console "Well Chloé, you have 43 % of your physical power"
code=$(run --reading --format json --date 2026-12-20)
json_holds() {
    /usr/bin/python3 - "$E2E_TMP/out" <<'PY'
import json, sys
o = json.load(open(sys.argv[1]))
assert o["date"] == "2026-12-20" and o["firstName"] == "Anna" and o["daysSinceBirth"] == 22276, o
assert [c["percent"] for c in o["cycles"]] == [28, 59, 43], o
PY
}
e2e_check "--reading --format json" json_holds
code=$(run --reading --format waybar --date 2027-01-12)
waybar_holds() {
    /usr/bin/python3 - "$E2E_TMP/out" <<'PY'
import json, sys
o = json.load(open(sys.argv[1]))
assert o["text"] == "E81 I1 P43" and "flashing" in o["class"], o
PY
}
e2e_check "--reading --format waybar" waybar_holds

# The chart: a picture, no window.
code=$(run --chart "$(windows_path "$work/month.png")" --date 2026-12-20)
e2e_check "--chart ends with status 0" [ "$code" = 0 ]
mkdir -p "$E2E_SHOTS"
[ -f "$work/month.png" ] && cp "$work/month.png" "$E2E_SHOTS/month.png"
e2e_check "--chart writes a PNG of 630 x 430" [ "$(identify -format '%m %wx%h' "$work/month.png" 2>/dev/null)" = "PNG 630x430" ]
for colour in red yellow lime; do
    count=$(convert "$work/month.png" -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:mean*w*h]' info: 2>/dev/null || echo 0)
    e2e_check "the $colour curve is drawn ($count pixels)" awk -v n="$count" 'BEGIN { exit !(n > 500) }'
done
e2e_check "no window was shown" e2e_window_hidden "Zentrel by Malvo"

# The calendar, read back and checked against the levels of each day.
code=$(run --calendar "$(windows_path "$work/zentrel.ics")" --months 3 --date 2026-12-20)
e2e_check "--calendar ends with status 0" [ "$code" = 0 ]
calendar_holds() {
    /usr/bin/python3 - "$work/zentrel.ics" <<'PY'
import datetime, math, sys, icalendar
data = open(sys.argv[1], 'rb').read()
assert b'\r\n' in data and all(line.endswith(b'\r') for line in data.split(b'\n')[:-1])
events = {(e.decoded('DTSTART'), str(e['SUMMARY'])) for e in icalendar.Calendar.from_ical(data).walk('VEVENT')}
birth, first = datetime.date(1965, 12, 24), datetime.date(2026, 12, 20)
expected = set()
day = first
while day < datetime.date(2027, 3, 20):
    for name, period in (("emotional", 28), ("intellectual", 33), ("physical", 23)):
        level = round(50 + 50 * math.sin(2 * math.pi * ((day - birth).days % period) / period))
        if level in (0, 100):
            expected.add((day, "Zentrel: %s %s day" % ("best" if level == 100 else "worst", name)))
    day += datetime.timedelta(days=1)
assert events == expected, (sorted(events ^ expected))
print(len(events), "events")
PY
}
e2e_check "the calendar's days are the best and worst days of the levels" calendar_holds

code=$(run --calendar "$(windows_path "$work/other.ics")" --months 200)
e2e_check "--months 200 ends with status 2" [ "$code" = 2 ]
e2e_check "and says why" grep -qF -- "--months takes a whole number of months from 1 to 120, not '200'" "$E2E_TMP/err"
e2e_check "and writes nothing" [ ! -e "$work/other.ics" ]
code=$(run --reading --date 31/02/27)
e2e_check "a date that is not valid ends with status 2" [ "$code" = 2 ]
e2e_check "and says so" grep -qF "zentrel: '31/02/27' is not a valid date." "$E2E_TMP/err"
[ "$E2E_FAILED" -eq 0 ]
