#!/usr/bin/env bash
# Resizing the sheet window while it prints: a run of many pages into a PDF
# file, and xdotool resizing the window over and over until the run has
# ended. There is no window manager to honour the window's fixed size, so
# the window itself must put its size back before each page: every page
# must hold the numbers 1 to 90, each inside a number cell of its column's
# band, where the window centred on the page has its cells.
. "$(dirname "$0")/lib.sh"

readonly CARDS=${RESIZE_CARDS:-24000} # 4000 pages: a few seconds of printing
readonly PAGES=$(((CARDS + 5) / 6))

export HOME="$E2E_WORK/home"
mkdir -p "$HOME" "$E2E_WORK/out"
readonly OUTPUT="$E2E_WORK/out/cartelle.pdf"

start_display
start_app

open_designer
open_sheet
window_geometry "$SHEET"
readonly SHEET_WIDTH=$WIN_WIDTH SHEET_HEIGHT=$WIN_HEIGHT
answer_count "$CARDS"

dialog=$(open_printer_dialog "$SHEET")
focus "$dialog"
press alt+n End alt+f ctrl+a
type_text "$OUTPUT"
press Return
wait_gone "$dialog"

# Until the file is complete: a smaller window, a larger one, a narrow one.
resizes=0
sizes=("600 400" "1200 900" "300 700")
until pdfinfo "$OUTPUT" >/dev/null 2>&1; do
    app_running || fail "the program ended while printing"
    # shellcheck disable=SC2086 # a size is two words
    xdotool windowsize "$SHEET" ${sizes[$((resizes % 3))]} 2>/dev/null || true
    resizes=$((resizes + 1))
    sleep 0.05
done
log "$resizes resizes while printing"
[ "$resizes" -ge 10 ] || fail "the run ended before the window could be resized ($resizes times)"

expect_eq "pages" "$PAGES" "$(pdfinfo "$OUTPUT" | awk '/^Pages:/ {print $2}')"
pdftotext -bbox "$OUTPUT" "$E2E_WORK/pages.html"
python3 - "$E2E_WORK/pages.html" "$SHEET_WIDTH" "$SHEET_HEIGHT" <<'PY' || fail "pages with numbers out of their cells"
import re, sys
text = open(sys.argv[1]).read()
window_w, window_h = int(sys.argv[2]) * 0.75, int(sys.argv[3]) * 0.75  # pixels at 96 dpi to points
# Number cells in twips, as the sheet's layout places them: card k at its
# column and row origin, 495 twips square, 720 apart.
cells = []
for card in range(6):
    x0, y0 = (360, 7545)[card % 2], (30, 3510, 6990)[card // 2]
    for row in range(3):
        for column in range(9):
            cells.append((column, (x0 + 360 + 720 * column) / 20, (y0 + 960 + 720 * row) / 20, 495 / 20))
def band(n):
    return min(n // 10, 8)
bad = 0
pages = re.findall(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', text, re.S)
for number, (width, height, body) in enumerate(pages, 1):
    left, top = (float(width) - window_w) / 2, (float(height) - window_h) / 2
    words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', body)]
    # Cell numbers are set in 15 points, serial numbers in 8.25: tell them by height.
    found, used, problems = [], set(), []
    for x1, y1, x2, y2, w in words:
        if not w.isdigit() or y2 - y1 <= 12:
            continue
        n, cx, cy = int(w), (x1 + x2) / 2, (y1 + y2) / 2
        inside = [i for i, (column, x, y, size) in enumerate(cells)
                  if left + x <= cx <= left + x + size and top + y <= cy <= top + y + size]
        if len(inside) != 1 or inside[0] in used or cells[inside[0]][0] != band(n):
            problems.append(f"{n} at {cx:.1f},{cy:.1f}")
        used.update(inside)
        found.append(n)
    if sorted(found) != list(range(1, 91)) or problems:
        bad += 1
        if bad <= 5:
            print(f"page {number}: {len(found)} numbers, {problems[:5]}")
print(f"{len(pages) - bad} of {len(pages)} pages whole")
sys.exit(0 if bad == 0 and pages else 1)
PY
log "$PAGES pages, each with 90 numbers in their cells"

# The count box may ask once more for a resize that reached it after the run.
if xdotool search --onlyvisible --name "^$COUNT_TITLE\$" >/dev/null 2>&1; then
    focus "$(wait_window "$COUNT_TITLE")"
    press Escape
fi
close_window "$SHEET"
close_window "$DESIGNER"
wait_app_exit
expect_eq "exit code" 0 "$APP_RC"
log "passed"
