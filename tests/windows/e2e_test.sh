#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real tombola.exe of the Windows folder under wine64, on an Xvfb display
# of the test's own, driven as the Linux end-to-end tests drive the Linux
# program (tests/e2e/lib.sh):
# - the start-up window, "AVANTI" to the designer, " GENERA LE CARTELLE!" to
#   the sheet window, 13 cards printed through Windows' print system (Wine's,
#   whose printer is the queue of a CUPS scheduler of the test's own): three
#   jobs must arrive, and the six cards of page k, read back from Wine's
#   PostScript, must be the run's register's cards 6k-5 to 6k cell by cell
#   (the register read by the program's own reader);
# - the phrase's font dialog opened and closed on the designer;
# - the board started, numbers drawn, the process killed (-9) and started
#   again: the game is resumed with the numbers drawn so far;
# - a second board start calls the open board to the front (through Qt
#   Network's local socket) and ends, the open board staying.
# Wine's PostScript driver loses the glyphs of the OpenType stand-in for the
# serials' font ("Comic Sans MS"), so that a page's serials may come out
# blank: a Wine fault. Cards are matched to the register by their 15 numbers.
#   e2e_test.sh BUILD_DIR READ_REGISTER    (the build of windows_program; the
#                                          register reader of the plain build)
# TOMBOLA_SCREENSHOTS=DIR saves a screenshot of each window there.
# Faults to try on purpose (TOMBOLA_E2E_FAULT, unset for the test itself),
# each made in the register as read back, before it is checked:
#   page   the second page's cards taken out: a printed page the register lacks
#   card   one number of card 8 changed: a printed card the register does not hold
set -euo pipefail
build=$(cd "${1:?usage: e2e_test.sh BUILD_DIR READ_REGISTER}" && pwd)
READ_REGISTER=${2:?usage: e2e_test.sh BUILD_DIR READ_REGISTER}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh"
need_wine
use_windows_program "$build"
# shellcheck source=../e2e/lib.sh
. "$here/../e2e/lib.sh"

readonly BOARD_TITLE="Tabellone della tombola"

# Wine finds the printers of the scheduler named by CUPS_SERVER as its
# prefix starts.
start_private_cups
start_wine_display
registers=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/tombola/registri

start_app
splash=$(wait_app_window)
shot startup "$splash"
click_at "$splash" "$AVANTI_X" "$AVANTI_Y"
DESIGNER=$(wait_window "$DESIGNER_TITLE")
shot designer "$DESIGNER"
# The phrase's font dialog opens and closes: Qt's font matching crashed on a
# family Wine lists with no styles.
readonly CMDCAR_X=$(((6360 + 375 / 2) / 15)) CMDCAR_Y=$(((5280 + 375 / 2) / 15))
click_at "$DESIGNER" "$CMDCAR_X" "$CMDCAR_Y"
fonts=$(wait_window "Carattere")
shot font-dialog "$fonts"
focus "$fonts"
press Escape
wait_gone "$fonts"
app_running || fail "the program ended with the font dialog"
open_sheet
answer_count 13
shot sheet "$SHEET"
dialog=$(open_printer_dialog "$SHEET")
log "printer dialog \"$(window_title "$dialog")\""
shot print-dialog "$dialog"
focus "$dialog"
press Return
wait_print_run "$SHEET" 3
shot sheet-printed "$SHEET"

mapfile -t found < <(find "$registers" -mindepth 1 -maxdepth 1 2>/dev/null)
expect_eq "registers in $registers" 1 "${#found[@]}"
"$READ_REGISTER" "${found[0]}" >"$E2E_WORK/register.txt" 2>"$E2E_WORK/register-problems.txt" ||
    fail "the register does not read: $(cat "$E2E_WORK/register-problems.txt")"
case ${TOMBOLA_E2E_FAULT:-} in
'') ;;
page) sed -i -E '/^(7|8|9|10|11|12) /d' "$E2E_WORK/register.txt" ;;
card) sed -i -E 's/^(8( 0)*) ([0-9]+)/\1 9\3/' "$E2E_WORK/register.txt" ;;
*) fail "TOMBOLA_E2E_FAULT=$TOMBOLA_E2E_FAULT: no such fault (page, card)" ;;
esac
expect_eq "serial numbers in the register" "$(seq 1 18)" "$(cut -d ' ' -f 1 "$E2E_WORK/register.txt")"

page=0
: >"$E2E_WORK/printed.txt"
for job in "${PRINTED_JOBS[@]}"; do
    page=$((page + 1))
    head -c 4 "$job" | grep -q '^%!' || fail "page $page is not PostScript"
    ps2pdf "$job" "$E2E_WORK/page$page.pdf" || fail "page $page does not read as PostScript"
    pdftotext -bbox "$E2E_WORK/page$page.pdf" "$E2E_WORK/page$page.html" || fail "pdftotext cannot read page $page"
    python3 "$here/ps_cards.py" "$E2E_WORK/page$page.html" "$E2E_WORK/register.txt" >"$E2E_WORK/page$page.txt" \
        2>"$E2E_WORK/page$page.err" || fail "page $page: $(cat "$E2E_WORK/page$page.err")"
    cat "$E2E_WORK/page$page.err"
    expect_eq "the register's cards on page $page" "$(seq $((6 * page - 5)) $((6 * page)))" "$(cat "$E2E_WORK/page$page.txt")"
    cat "$E2E_WORK/page$page.txt" >>"$E2E_WORK/printed.txt"
done
expect_eq "the register's cards printed, once each" "$(seq 1 18)" "$(sort -n "$E2E_WORK/printed.txt")"
log "3 jobs, the register's 18 cards printed once each"
close_window "$SHEET"
close_window "$DESIGNER"
wait_app_exit 60
expect_eq "exit code of the print run" 0 "$APP_RC"

# The board: numbers drawn, the process killed, the game resumed.
title() { window_title "$BOARD"; }
drawn_count() { sed -n 's/.* — Estratti: \([0-9]*\) su 90.*/\1/p' <<<"$(title)"; }
pending() { grep -oE '(Ambo|Terno|Quaterna|Cinquina|Tombola)! .*' <<<"$(title)" || true; }
drawn_is() { [ "$(drawn_count)" = "$1" ]; }
nothing_pending() { [ -z "$(pending)" ]; }
draw_one()
{
    press space
    wait_until "$E2E_TIMEOUT" drawn_is $(($1 + 1)) || fail "no number drawn after $1: $(title)"
    # A prize waits on the board; the key C confirms it once its second of
    # lock-out after the draw is over.
    local winners
    winners=$(pending)
    if [ -n "$winners" ]; then
        sleep 1.2
        press c
        wait_until "$E2E_TIMEOUT" nothing_pending || fail "the ${winners%%!*} was not confirmed"
    fi
}
start_app --tabellone
BOARD=$(wait_window_like "^$BOARD_TITLE — ")
focus "$BOARD"
shot board "$BOARD"
readonly DRAWS=12
for ((count = 0; count < DRAWS; count++)); do
    draw_one "$count"
done
shot board-drawn "$BOARD"
log "kill -9 after $DRAWS draws: $(title)"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=

start_app --tabellone
question=$(wait_window "$BOARD_TITLE")
shot board-resume "$question"
focus "$question"
press Return
BOARD=$(wait_window_like "^$BOARD_TITLE — ")
wait_until "$E2E_TIMEOUT" drawn_is "$DRAWS" || fail "the game resumed with $(title)"
log "resumed: $(title)"

# A second board start over the same data folder calls the open board to
# the front and ends at once (had it shown its message instead, it would
# wait for an answer), the open board staying. Another program's window,
# put over the board, shows the call: the board is raised above it.
above() # above A B: window A is stacked above window B
{
    local order a b
    # xwininfo lists the root's children from the top down.
    order=$(xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+' | tr -d ' ')
    a=$(grep -nx "$(printf '0x%x' "$1")" <<<"$order" | cut -d: -f1)
    b=$(grep -nx "$(printf '0x%x' "$2")" <<<"$order" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -lt "$b" ]
}
xmessage -geometry 400x300+0+0 "un altro programma" >/dev/null 2>&1 &
other_pid=$!
at_exit "kill $other_pid 2>/dev/null || true"
OTHER=$(first_window "the other program's window did not appear" --class xmessage)
wait_until 10 above "$OTHER" "$BOARD" || fail "the other program's window is not over the board"
XDG_RUNTIME_DIR="$E2E_WORK/runtime" "$TOMBOLA" --tabellone >"$E2E_WORK/second.log" 2>&1 &
second=$!
if ! wait_until "$E2E_TIMEOUT" eval "! kill -0 $second 2>/dev/null"; then
    shot second-board
    kill -9 "$second" 2>/dev/null || true
    fail "the second board did not end: $(xdotool search --onlyvisible --name "$BOARD_TITLE" getwindowname %@ 2>/dev/null)"
fi
second_rc=0
wait "$second" || second_rc=$?
expect_eq "exit code of the second board" 0 "$second_rc"
app_running || fail "the open board ended with the second start"
viewable "$BOARD" || fail "the open board is no longer shown"
wait_until 10 above "$BOARD" "$OTHER" || fail "the open board was not called to the front"
expect_eq "the board after the second start" "$DRAWS" "$(drawn_count)"
log "a second board start called the open board to the front and ended"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
log "passed"
