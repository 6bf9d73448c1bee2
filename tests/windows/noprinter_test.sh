#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real tombola.exe under Wine on a Windows with no printer installed,
# where Windows' print dialog does not open at all: the print button must
# say so ("Nessuna stampante installata.") and offer a PDF file; accepted,
# the run prints its one sheet (6 cards) into that one file, whose page
# holds the register's six cards.
#   noprinter_test.sh BUILD_DIR READ_REGISTER
# TOMBOLA_SCREENSHOTS=DIR saves a screenshot of each window there. A fault
# to try on purpose: TOMBOLA_NOPRINTER_FAULT=printer gives Wine a printer
# after all (a CUPS queue of the test's own).
set -euo pipefail
build=$(cd "${1:?usage: noprinter_test.sh BUILD_DIR READ_REGISTER}" && pwd)
READ_REGISTER=${2:?usage: noprinter_test.sh BUILD_DIR READ_REGISTER}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh"
need_wine
use_windows_program "$build"
# shellcheck source=../e2e/lib.sh
. "$here/../e2e/lib.sh"

# No print service at all: Wine lists no printer.
case ${TOMBOLA_NOPRINTER_FAULT:-} in
'') export CUPS_SERVER=$E2E_WORK/no-cups.sock ;;
printer) start_private_cups ;;
*) fail "TOMBOLA_NOPRINTER_FAULT=$TOMBOLA_NOPRINTER_FAULT: no such fault (printer)" ;;
esac
start_wine_display
registers=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/tombola/registri
pdf=$WINEPREFIX/drive_c/cartelle-di-natale.pdf

start_app
open_designer
open_sheet
answer_count 6
click_at "$SHEET" "$STAMPA_X" "$STAMPA_Y"
question=$(wait_window "Stampa")
shot no-printer "$question"
xdotool getwindowname "$question" >/dev/null
focus "$question"
press Return
saving=$(wait_window "Stampa in un file PDF")
shot no-printer-pdf "$saving"
focus "$saving"
press ctrl+a
type_text 'C:\cartelle-di-natale.pdf'
press Return
wait_until 60 test -s "$pdf" || fail "no PDF file written"
wait_until "$E2E_TIMEOUT" print_button_shown "$SHEET" || fail "the print button was not shown again"
expect_eq "pages in the PDF file" 1 "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')"

mapfile -t found < <(find "$registers" -mindepth 1 -maxdepth 1 2>/dev/null)
expect_eq "registers in $registers" 1 "${#found[@]}"
"$READ_REGISTER" "${found[0]}" >"$E2E_WORK/register.txt" || fail "the register does not read"
pdftotext -bbox "$pdf" "$E2E_WORK/page.html" || fail "pdftotext cannot read the PDF file"
python3 "$here/ps_cards.py" "$E2E_WORK/page.html" "$E2E_WORK/register.txt" >"$E2E_WORK/page.txt" \
    2>"$E2E_WORK/page.err" || fail "the PDF page: $(cat "$E2E_WORK/page.err")"
expect_eq "the register's cards in the PDF file" "$(seq 1 6)" "$(cat "$E2E_WORK/page.txt")"
log "no printer: told so, and the 6 cards printed into the PDF file"
close_window "$SHEET"
close_window "$DESIGNER"
wait_app_exit 60
expect_eq "exit code" 0 "$APP_RC"
log "passed"
