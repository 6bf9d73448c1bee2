#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Printing into a PDF file through the printer dialog, as a user does it:
# a phrase typed on the designer, " GENERA LE CARTELLE!", "7,5" typed into
# the count box (the comma ends the number: 7 cards, 2 pages), the print
# button, "Stampa su file (PDF)" picked in the dialog and a file name with a
# blank typed into its output field. The file must hold two landscape A4
# pages, each with every number 1 to 90 once, the serial numbers 1 to 6 and
# 7 to 12, the typed phrase on all six cards, the window's image centred on
# the page, and no print button.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly PHRASE="Tombola di prova"

# The dialog's default output file lies in the home folder: keep it in ours.
export HOME="$E2E_WORK/home"
mkdir -p "$HOME" "$E2E_WORK/out"
readonly OUTPUT="$E2E_WORK/out/cartelle di prova.pdf"

start_display
start_app

open_designer
# The phrase box holds the focus with its text selected: typing replaces it.
focus "$DESIGNER"
type_text "$PHRASE"
open_sheet
window_geometry "$SHEET"
readonly SHEET_WIDTH=$WIN_WIDTH SHEET_HEIGHT=$WIN_HEIGHT
answer_count "7,5"

dialog=$(open_printer_dialog "$SHEET")
expect_eq "printer dialog title" "Stampa" "$(window_title "$dialog")"
focus "$dialog"
# Alt+N: the printer list ("Nome"), whose last entry is the PDF file;
# Alt+F: the output file field ("File di output").
press alt+n End alt+f ctrl+a
type_text "$OUTPUT"
press Return

# The run has ended when the file is complete and the dialog gone.
complete() { pdfinfo "$OUTPUT" >/dev/null 2>&1 && ! viewable "$dialog"; }
wait_until "$E2E_TIMEOUT" complete || fail "no PDF file \"$OUTPUT\" was written"

expect_eq "pages" 2 "$(pdfinfo "$OUTPUT" | awk '/^Pages:/ {print $2}')"
expect_eq "page size" "842 x 595" "$(pdfinfo "$OUTPUT" | sed -n 's/^Page size: *\([0-9.]* x [0-9.]*\) pts.*/\1/p')"
if pdfimages -list "$OUTPUT" | awk 'NR > 2 {print $4, $5}' | grep -qx "$PRINTER_PICTURE"; then
    fail "the print button was printed"
fi
pdftotext -bbox "$OUTPUT" "$E2E_WORK/pages.html"
python3 - "$E2E_WORK/pages.html" "$PHRASE" "$SHEET_WIDTH" "$SHEET_HEIGHT" <<'PY' || fail "wrong pages"
import re, sys
text, phrase = open(sys.argv[1]).read(), sys.argv[2]
window_w, window_h = int(sys.argv[3]) * 0.75, int(sys.argv[4]) * 0.75  # pixels at 96 dpi to points
pages = re.findall(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', text, re.S)
ok = True
def check(condition, message):
    global ok
    if not condition:
        print(message)
        ok = False
for number, (width, height, body) in enumerate(pages, 1):
    words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', body)]
    # Cell numbers are set in 15 points, serial numbers in 8.25: tell them by height.
    cells = sorted(int(w[4]) for w in words if w[4].isdigit() and w[3] - w[1] > 12)
    serials = {int(w[4]): w for w in words if w[4].isdigit() and w[3] - w[1] <= 12}
    check(cells == list(range(1, 91)), f"page {number}: cell numbers {cells}")
    check(sorted(serials) == list(range(6 * number - 5, 6 * number + 1)),
          f"page {number}: serial numbers {sorted(serials)}")
    first_word = phrase.split()[0]
    check(sum(w[4] == first_word for w in words) == 6, f"page {number}: the phrase is not on six cards")
    # The window's image stands centred: each serial number is centred in
    # its label, whose centre lies at a known place of the window.
    left, top = (float(width) - window_w) / 2, (float(height) - window_h) / 2
    for serial, (x_twips, y_twips) in ((6 * number - 5, (690 + 435 / 2, 390)),
                                       (6 * number, (7905 + 435 / 2, 7350))):
        if serial in serials:
            w = serials[serial]
            x, y = left + x_twips / 20, top + y_twips / 20
            check(abs((w[0] + w[2]) / 2 - x) < 2 and abs(w[1] - y) < 4,
                  f"page {number}: serial {serial} at {w[0]:.1f},{w[1]:.1f}, expected near {x:.1f},{y:.1f}")
check(len(pages) == 2, f"{len(pages)} pages")
sys.exit(0 if ok else 1)
PY
log "2 landscape pages, serial numbers 1 to 12, every number once per page, centred"

close_window "$SHEET"
close_window "$DESIGNER"
wait_app_exit
expect_eq "exit code" 0 "$APP_RC"
log "passed"
