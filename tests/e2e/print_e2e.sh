#!/usr/bin/env bash
# Printing with the real program on a real display and a real CUPS queue:
# start-up window, "AVANTI", " GENERA LE CARTELLE!", 13 typed into the count
# box, the print button, the printer dialog confirmed on the "tombola-test"
# queue. Three jobs must arrive, one page each, together holding the serial
# numbers 1 to 18 in order, each page every number 1 to 90 exactly once,
# and none of them the print button.
#
# The queue belongs to a CUPS scheduler of the test's own, so that no other
# run's jobs mix with its jobs. Exits 77 (skipped) where no scheduler can be
# started (not root, no CUPS).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly QUEUE=tombola-test
readonly QUEUE_TOOL="$E2E_LIB_DIR/../../tools/cups-test-queue.sh"
readonly CUPS_DIR="$E2E_WORK/cups"
# The print button's box in window units and its face colour.
readonly BUTTON_BOX="$((510 / 15))x$((510 / 15))+$((14685 / 15))+$((165 / 15))" BUTTON_FACE="#C0C0C0"

cups_status=0
"$QUEUE_TOOL" private-start "$CUPS_DIR" >"$E2E_WORK/cups.log" 2>&1 || cups_status=$?
if [ "$cups_status" -eq 77 ]; then
    echo "SKIP: $(cat "$E2E_WORK/cups.log")"
    exit 77
fi
[ "$cups_status" -eq 0 ] || fail "no CUPS queue: $(cat "$E2E_WORK/cups.log")"
at_exit "'$QUEUE_TOOL' private-stop '$CUPS_DIR'"
export CUPS_SERVER="$CUPS_DIR/cups.sock"
readonly SPOOL="$CUPS_DIR/jobs"

# The jobs that arrived since the marker was made, oldest first.
new_jobs()
{
    find "$SPOOL" -maxdepth 1 -name 'job-*' -newer "$E2E_WORK/marker" -printf '%f\n' 2>/dev/null \
        | sed 's/^job-//' | sort -n
}
touch "$E2E_WORK/marker"

start_display
# The queue is the default destination of this program only.
export PRINTER=$QUEUE
start_app

splash=$(wait_app_window)
click_at "$splash" "$AVANTI_X" "$AVANTI_Y"
designer=$(wait_window "$DESIGNER_TITLE")
click_at "$designer" "$GENERA_X" "$GENERA_Y"

sheet=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name '^Cartelle per la tombola di ' \
    | head -n 1) || fail "the sheet window did not appear"
box=$(wait_window "$COUNT_TITLE")
focus "$box"
type_text 13
press Return
wait_gone "$box"
# The window's first show asks once: no second box follows.
sleep 1
if xdotool search --onlyvisible --name "^$COUNT_TITLE\$" >/dev/null 2>&1; then
    fail "a second count box opened"
fi

# Pixels of the button's face colour where the sheet window shows the button.
button_pixels()
{
    screenshot "$sheet" "$E2E_WORK/sheet.png"
    /usr/bin/convert "$E2E_WORK/sheet.png" -crop "$BUTTON_BOX" +repage "$E2E_WORK/button.png"
    count_colour "$E2E_WORK/button.png" "$BUTTON_FACE"
}
[ "$(button_pixels)" -gt 300 ] || fail "the print button is not shown"

known=$(xdotool search --onlyvisible --pid "$APP_PID" | sort)
click_at "$sheet" "$STAMPA_X" "$STAMPA_Y"
dialog=
find_dialog()
{
    dialog=$(comm -13 <(echo "$known") <(xdotool search --onlyvisible --pid "$APP_PID" | sort) | head -n 1)
    [ -n "$dialog" ]
}
wait_until "$E2E_TIMEOUT" find_dialog || fail "the printer dialog did not open"
log "printer dialog \"$(window_title "$dialog")\""
shot_file="$E2E_WORK/printer-dialog.png"
screenshot "$dialog" "$shot_file" || true
focus "$dialog"
press Return

three_jobs() { [ "$(new_jobs | wc -l)" -ge 3 ]; }
wait_until 60 three_jobs || fail "expected 3 jobs in $SPOOL, got $(new_jobs | wc -l)"
sleep 1
[ "$(new_jobs | wc -l)" -eq 3 ] || fail "more than 3 jobs arrived: $(new_jobs | tr '\n' ' ')"
MY_JOBS=()
for id in $(new_jobs); do MY_JOBS+=("$SPOOL/job-$id"); done

page=0
for job in "${MY_JOBS[@]}"; do
    page=$((page + 1))
    pages=$(pdfinfo "$job" | awk '/^Pages:/ {print $2}')
    expect_eq "pages of job $page" 1 "$pages"
    pdftotext -bbox "$job" "$E2E_WORK/page$page.html"
    python3 - "$E2E_WORK/page$page.html" "$page" <<'PY' || fail "page $page: wrong numbers"
import re, sys
words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                   open(sys.argv[1]).read())
page = int(sys.argv[2])
# Cell numbers are set in 15 points, serial numbers in 8.25: tell them by height.
cells = [int(w[4]) for w in words if w[4].isdigit() and float(w[3]) - float(w[1]) > 12]
serials = sorted(int(w[4]) for w in words if w[4].isdigit() and float(w[3]) - float(w[1]) <= 12)
ok = True
if sorted(cells) != list(range(1, 91)):
    print(f"page {page}: cell numbers are not 1..90 once each: {sorted(cells)}")
    ok = False
if serials != list(range(6 * page - 5, 6 * page + 1)):
    print(f"page {page}: serial numbers {serials}")
    ok = False
sys.exit(0 if ok else 1)
PY
    if pdfimages -list "$job" | awk 'NR > 2 {print $4, $5}' | grep -qx "$PRINTER_PICTURE"; then
        fail "page $page shows the print button"
    fi
done
log "3 jobs, serial numbers 1 to 18, every number once per page"
# shellcheck disable=SC2016 # eval expands it, each time it runs
wait_until "$E2E_TIMEOUT" eval '[ "$(button_pixels)" -gt 300 ]' || fail "the print button was not shown again"

close_window "$sheet"
close_window "$designer"
wait_app_exit
expect_eq "exit code" 0 "$APP_RC"
log "passed"
