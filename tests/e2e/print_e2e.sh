#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Printing with the real program on a real display and a real CUPS queue:
# start-up window, "AVANTI", " GENERA LE CARTELLE!", 13 typed into the count
# box, the print button, the printer dialog confirmed on the "tombola-test"
# queue. Three jobs must arrive, one page each, none of them showing the
# print button, and the run must leave one register of the cards printed:
# read whole by the program's own reader (READ_REGISTER names the tool), it
# must hold the serial numbers 1 to 18, and every page's six cards, read from
# where the page's numbers stand, must be the register's cards of those
# serial numbers, cell by cell.
#
# The queue belongs to a CUPS scheduler of the test's own, so that no other
# run's jobs mix with its jobs. Exits 77 (skipped) where no scheduler can be
# started (not root, no CUPS).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly REGISTERS="$XDG_DATA_HOME/tombola/registri"
READ_REGISTER=${READ_REGISTER:?set READ_REGISTER to the tool that reads a register}

start_private_cups
start_display
start_app

open_designer
open_sheet
answer_count 13
# The window's first show asks once: no second box follows.
sleep 1
if xdotool search --onlyvisible --name "^$COUNT_TITLE\$" >/dev/null 2>&1; then
    fail "a second count box opened"
fi
print_button_shown "$SHEET" || fail "the print button is not shown"
print_on_queue "$SHEET"
wait_print_run "$SHEET" 3

# One register, named after the run's start, read without a single problem.
mapfile -t registers < <(find "$REGISTERS" -mindepth 1 -maxdepth 1 2>/dev/null)
expect_eq "files in $REGISTERS" 1 "${#registers[@]}"
[[ ${registers[0]##*/} =~ ^registro-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.csv$ ]] \
    || fail "the register's name: ${registers[0]##*/}"
"$READ_REGISTER" "${registers[0]}" >"$E2E_WORK/register.txt" 2>"$E2E_WORK/register-problems.txt" \
    || fail "the register does not read: $(cat "$E2E_WORK/register-problems.txt")"
expect_eq "serial numbers in the register" "$(seq 1 18)" "$(cut -d ' ' -f 1 "$E2E_WORK/register.txt")"

page=0
for job in "${PRINTED_JOBS[@]}"; do
    page=$((page + 1))
    read_page_cards "$job" "$E2E_WORK/page$page.txt"
    awk -v first=$((6 * page - 5)) -v last=$((6 * page)) '$1 >= first && $1 <= last' \
        "$E2E_WORK/register.txt" >"$E2E_WORK/register$page.txt"
    diff -u "$E2E_WORK/register$page.txt" "$E2E_WORK/page$page.txt" \
        || fail "page $page: the cards printed are not the register's cards $((6 * page - 5)) to $((6 * page))"
    if pdfimages -list "$job" | awk 'NR > 2 {print $4, $5}' | grep -qx "$PRINTER_PICTURE"; then
        fail "page $page shows the print button"
    fi
done
log "3 jobs, the register's cards 1 to 18 printed cell by cell"

close_window "$SHEET"
close_window "$DESIGNER"
wait_app_exit
expect_eq "exit code" 0 "$APP_RC"
log "passed"
