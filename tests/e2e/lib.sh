# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# shellcheck disable=SC2034 # the settings and results are for the scripts that source this file
# Steps shared by the end-to-end tests. Each test runs the real program on an
# Xvfb display of its own, without a window manager unless it starts one
# (start_window_manager), drives it with real key presses and clicks
# (xdotool) and checks window titles, the exit code and screenshots. Source
# it from a test script:
#
#   . "$(dirname "$0")/lib.sh"
#   start_display
#   start_app
#   w=$(wait_app_window)
#
# TOMBOLA names the program to run. Every process a test starts is stopped by
# its PID when the script exits. E2E_KEEP=1 keeps the work folder (logs,
# screenshots) and prints where it is.

set -euo pipefail

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TOMBOLA=${TOMBOLA:?set TOMBOLA to the tombola executable}
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tombola-e2e.XXXXXX")
# The program keeps its registers and journals in the work folder.
export XDG_DATA_HOME="$E2E_WORK/data"
E2E_TIMEOUT=${E2E_TIMEOUT:-15}
XVFB_PID=
APP_PID=
APP_RC=
E2E_AT_EXIT=()
DESIGNER=
SHEET=
SPOOL=
PRINTED_JOBS=()

# What the tests look for in the program's windows. Button centres are in
# window coordinates: "AVANTI" inside the start-up window's 3-pixel border
# and its frame's 8-pixel inset; on the designer and the sheet window their
# layout rectangles in twips over 15.
readonly DESIGNER_TITLE="Duzuvizo diviredidez: scelta anteprima"
readonly COUNT_TITLE="Scegli il numero di cartelle e quindi premi  STAMPA"
readonly AVANTI_X=$((3 + 8 + 330 + 78 / 2)) AVANTI_Y=$((3 + 8 + 248 + 17 / 2))
readonly GENERA_X=$(((12480 + 1815 / 2) / 15)) GENERA_Y=$(((7290 + 1095 / 2) / 15))
readonly STAMPA_X=$(((14685 + 510 / 2) / 15)) STAMPA_Y=$(((165 + 510 / 2) / 15))
readonly PRINTER_PICTURE="24 23" # width and height of the print button's picture
# The print button's box in window units and its face colour.
readonly PRINT_BUTTON_BOX="$((510 / 15))x$((510 / 15))+$((14685 / 15))+$((165 / 15))" PRINT_BUTTON_FACE="#C0C0C0"
# The queue of the test's own CUPS scheduler (start_private_cups).
readonly PRINT_QUEUE=tombola-test

log() { echo "# $*"; }

fail()
{
    echo "FAIL: $*" >&2
    if [ -s "$E2E_WORK/app.log" ]; then
        echo "--- program output" >&2
        cat "$E2E_WORK/app.log" >&2
    fi
    exit 1
}

# at_exit COMMAND: runs COMMAND (one string, evaluated) when the test ends,
# before the display stops; the last registered runs first. For a test's own
# services, e.g. at_exit "kill $CUPSD_PID".
at_exit() { E2E_AT_EXIT=("$1" "${E2E_AT_EXIT[@]}"); }

# still_running PID: true while PID is a child of this shell that has not
# ended. Process numbers come round again soon on a busy machine (32768 of
# them here), so a number whose process has ended may by now be another
# test's, its display server say: never signal it.
still_running() { [ -n "$1" ] && jobs -pr | grep -qx "$1"; }

e2e_cleanup()
{
    local status=$? command
    if still_running "$APP_PID"; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    for command in "${E2E_AT_EXIT[@]}"; do
        eval "$command" || true
    done
    stop_display
    if [ "${E2E_KEEP:-0}" = 1 ]; then
        echo "# work folder kept: $E2E_WORK"
    else
        rm -rf "$E2E_WORK"
    fi
    exit "$status"
}
trap e2e_cleanup EXIT

# shellcheck source=wait.sh
. "$E2E_LIB_DIR/wait.sh"

# start_display [WIDTHxHEIGHT]: a fresh Xvfb on the first free display
# number, exported as DISPLAY.
start_display()
{
    local size=${1:-1600x1200}
    : >"$E2E_WORK/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$E2E_WORK/display" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until 10 test -s "$E2E_WORK/display" || fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
    DISPLAY=":$(head -n 1 "$E2E_WORK/display")"
    export DISPLAY
    log "display $DISPLAY (Xvfb $XVFB_PID)"
}

stop_display()
{
    if still_running "$XVFB_PID"; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}

# start_window_manager: openbox on the display, for what only a window
# manager shows: title bars, the list of the windows it manages, placement.
# Waits until it manages windows; it stops with the test.
start_window_manager()
{
    command -v openbox >/dev/null || fail "openbox is not installed"
    mkdir -p "$E2E_WORK/wm"
    XDG_CONFIG_HOME="$E2E_WORK/wm" XDG_CACHE_HOME="$E2E_WORK/wm" \
        openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    local pid=$!
    at_exit "kill $pid; wait $pid"
    wait_until 10 eval 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        || fail "openbox did not start: $(cat "$E2E_WORK/openbox.log")"
    log "window manager openbox ($pid)"
}

# start_app [ARGS...]: starts the program on the display; its output goes to
# the work folder.
start_app()
{
    mkdir -p "$E2E_WORK/runtime"
    chmod 700 "$E2E_WORK/runtime"
    XDG_RUNTIME_DIR="$E2E_WORK/runtime" QT_QPA_PLATFORM=xcb \
        "$TOMBOLA" "$@" >"$E2E_WORK/app.log" 2>&1 &
    APP_PID=$!
    log "program $APP_PID"
}

app_running() { kill -0 "$APP_PID" 2>/dev/null; }

# expect_not_loaded LIBRARY...: none of these libraries (file names up to
# the version, "libcups.so") is mapped into the running program.
expect_not_loaded()
{
    local maps library
    maps=$(cat "/proc/$APP_PID/maps") || fail "the program's libraries cannot be listed"
    for library in "$@"; do
        ! grep -q "/$library" <<<"$maps" || fail "$library is loaded"
    done
}

# wait_app_exit [SECONDS]: waits for the program to end; its exit code in APP_RC.
wait_app_exit()
{
    wait_until "${1:-$E2E_TIMEOUT}" eval '! app_running' || fail "the program did not end"
    APP_RC=0
    wait "$APP_PID" || APP_RC=$?
    APP_PID=
    log "program ended with $APP_RC"
}

# first_window MESSAGE SEARCH...: waits for a visible window found by the
# xdotool search terms and prints the first one's id, or fails with MESSAGE.
# (A search asked again: xdotool gives up at once on an X error, as when a
# window goes away in the middle of the search, say a killed program's.)
first_window()
{
    local message=$1 ids deadline=$((SECONDS + E2E_TIMEOUT))
    shift
    until ids=$(xdotool search --onlyvisible "$@" 2>/dev/null) && [ -n "$ids" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$message"
        sleep 0.1
    done
    echo "${ids%%$'\n'*}"
}

# wait_app_window: the id of the program's first visible window, whatever its
# title (the start-up window has none).
wait_app_window()
{
    first_window "no window of the program appeared" --pid "$APP_PID"
}

# wait_window_like REGEX: the id of a visible window whose title matches.
wait_window_like()
{
    first_window "no window with a title like /$1/ appeared" --name "$1"
}

# wait_window TITLE: the id of a visible window with exactly this title.
wait_window()
{
    # shellcheck disable=SC2016 # the dollar sign stands for itself in the sed expression
    wait_window_like "^$(printf '%s' "$1" | sed 's/[][\.*^$(){}?+|]/\\&/g')\$"
}

window_title() { xdotool getwindowname "$1"; }

# viewable WINDOW: true while the window is mapped and shown.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# wait_gone WINDOW: waits until the window is no longer shown.
wait_gone() { wait_until "$E2E_TIMEOUT" eval "! viewable $1" || fail "window $1 is still shown"; }

# window_geometry WINDOW: sets WIN_X, WIN_Y, WIN_WIDTH, WIN_HEIGHT.
window_geometry()
{
    local info
    info=$(xwininfo -id "$1") || fail "no window $1"
    WIN_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    WIN_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    WIN_WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
    WIN_HEIGHT=$(awk '/Height:/ {print $2}' <<<"$info")
}

# frame_extents WINDOW: sets FRAME_LEFT, FRAME_RIGHT, FRAME_TOP and
# FRAME_BOTTOM, the widths of the frame the window manager drew around the
# window (_NET_FRAME_EXTENTS); all 0 for a window without one.
frame_extents()
{
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM <<<"${extents:-0 0 0 0}"
}

# net_wm_state WINDOW: the window's states (_NET_WM_STATE), one a line.
net_wm_state() { xprop -id "$1" _NET_WM_STATE | sed -n 's/.*= //p' | sed 's/, */\n/g'; }

# managed WINDOW: true while the window manager lists the window among the
# windows it manages (_NET_CLIENT_LIST), which task bars show unless the
# window's state says to skip it.
managed() { xprop -root _NET_CLIENT_LIST | grep -qiw "$(printf '0x%x' "$1")"; }

# screen_size: sets SCREEN_WIDTH and SCREEN_HEIGHT of the display.
screen_size()
{
    read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xdotool getdisplaygeometry)
}

# focus WINDOW: gives the window the keyboard focus (there is no window
# manager to activate it).
focus() { xdotool windowfocus --sync "$1"; }

# has_focus WINDOW: true while the window holds the keyboard focus.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# press KEY...: real key presses to the focused window, e.g. "Return", "a".
press() { xdotool key --delay 50 "$@"; }

# type_text TEXT: types text into the focused control.
type_text() { xdotool type --delay 20 "$1"; }

# click_at WINDOW X Y: a left click at window coordinates.
click_at() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }

# close_window WINDOW: what a title bar's close button does.
close_window() { python3 "$E2E_LIB_DIR/wm_close.py" "$1"; }

# screenshot WINDOW FILE: the window's content as a PNG.
screenshot() { import -window "$1" "$2"; }

# count_colour FILE COLOUR: how many pixels of the picture have exactly this
# colour (e.g. "#C00000").
count_colour()
{
    /usr/bin/convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# answer_count TEXT: types TEXT into the sheet window's count box, once it
# is open, and confirms it.
answer_count()
{
    local box
    box=$(wait_window "$COUNT_TITLE")
    focus "$box"
    type_text "$1"
    press Return
    wait_gone "$box"
}

# open_designer: clicks "AVANTI" on the start-up window of the program just
# started; sets DESIGNER to the designer window that opens.
open_designer()
{
    local splash
    splash=$(wait_app_window)
    click_at "$splash" "$AVANTI_X" "$AVANTI_Y"
    DESIGNER=$(wait_window "$DESIGNER_TITLE")
}

# open_sheet: clicks " GENERA LE CARTELLE!" on DESIGNER; sets SHEET to the
# sheet window that opens (its count box opens with it).
open_sheet()
{
    click_at "$DESIGNER" "$GENERA_X" "$GENERA_Y"
    SHEET=$(wait_window_like '^Cartelle per la tombola di ')
}

# open_printer_dialog SHEET: clicks the sheet window's print button and
# prints the id of the window that opens for it, the printer dialog.
open_printer_dialog()
{
    local known dialog deadline=$((SECONDS + E2E_TIMEOUT))
    known=$(xdotool search --onlyvisible --pid "$APP_PID" | sort)
    click_at "$1" "$STAMPA_X" "$STAMPA_Y"
    until dialog=$(comm -13 <(echo "$known") <(xdotool search --onlyvisible --pid "$APP_PID" | sort) | head -n 1)
        [ -n "$dialog" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the printer dialog did not open"
        sleep 0.1
    done
    echo "$dialog"
}

# print_button_pixels SHEET: how many pixels of the print button's face
# colour the sheet window shows where the button stands: above 300 while the
# button is shown, none while a run prints.
print_button_pixels()
{
    screenshot "$1" "$E2E_WORK/sheet.png"
    /usr/bin/convert "$E2E_WORK/sheet.png" -crop "$PRINT_BUTTON_BOX" +repage "$E2E_WORK/button.png"
    count_colour "$E2E_WORK/button.png" "$PRINT_BUTTON_FACE"
}

print_button_shown() { [ "$(print_button_pixels "$1")" -gt 300 ]; }

# start_private_cups: a CUPS scheduler of the test's own (tools/cups-test-queue.sh
# private-start), so that no other run's jobs mix with the test's, and its
# queue $PRINT_QUEUE as the program's default printer. Every job the queue
# receives lands as the file $SPOOL/job-<id>. Exits 77 (skipped) where no
# scheduler can be started (not root, no CUPS).
start_private_cups()
{
    local tool="$E2E_LIB_DIR/../../tools/cups-test-queue.sh" dir="$E2E_WORK/cups" status=0
    "$tool" private-start "$dir" >"$E2E_WORK/cups.log" 2>&1 || status=$?
    if [ "$status" -eq 77 ]; then
        echo "SKIP: $(cat "$E2E_WORK/cups.log")"
        exit 77
    fi
    [ "$status" -eq 0 ] || fail "no CUPS queue: $(cat "$E2E_WORK/cups.log")"
    at_exit "'$tool' private-stop '$dir'"
    export CUPS_SERVER="$dir/cups.sock" PRINTER=$PRINT_QUEUE
    SPOOL="$dir/jobs"
}

# spooled_jobs: the jobs the private queue has received, oldest first.
spooled_jobs()
{
    find "$SPOOL" -maxdepth 1 -name 'job-*' -printf '%f\n' | sed 's/^job-//' | sort -n | sed "s|^|$SPOOL/job-|"
}

# print_on_queue SHEET: the print button, and the printer dialog confirmed
# as it opens, on the default printer: the private queue.
print_on_queue()
{
    local dialog
    dialog=$(open_printer_dialog "$1")
    log "printer dialog \"$(window_title "$dialog")\""
    focus "$dialog"
    press Return
}

# wait_print_run SHEET JOBS: waits until JOBS jobs have arrived, the run has
# ended (the print button is back) and the queue holds nothing more, then
# checks that exactly JOBS arrived; sets PRINTED_JOBS to their files, oldest
# first.
wait_print_run()
{
    local sheet=$1 wanted=$2
    # shellcheck disable=SC2016 # eval expands it, each time it runs
    wait_until 60 eval '[ "$(spooled_jobs | wc -l)" -ge "$wanted" ]' \
        || fail "expected $wanted jobs in $SPOOL, got $(spooled_jobs | wc -l)"
    wait_until "$E2E_TIMEOUT" print_button_shown "$sheet" || fail "the print button was not shown again"
    # shellcheck disable=SC2016 # eval expands it, each time it runs
    wait_until "$E2E_TIMEOUT" eval '[ -z "$(lpstat -o "$PRINT_QUEUE")" ]' || fail "the queue did not empty"
    mapfile -t PRINTED_JOBS < <(spooled_jobs)
    expect_eq "jobs printed" "$wanted" "${#PRINTED_JOBS[@]}"
}

# print_cards COUNT: the program, just started, prints COUNT cards on the
# private queue as a user does it: "AVANTI", " GENERA LE CARTELLE!", COUNT
# typed into the count box, the print button, the printer dialog confirmed.
# Waits for the run as wait_print_run does, one job a sheet of six cards;
# sets DESIGNER, SHEET and PRINTED_JOBS.
print_cards()
{
    open_designer
    open_sheet
    answer_count "$1"
    print_on_queue "$SHEET"
    wait_print_run "$SHEET" $((($1 + 5) / 6))
}

# read_page_cards JOB FILE: the six cards printed on the one page of the
# job, read from the positions of its words (pdf_cards.py), into FILE.
read_page_cards()
{
    local html="$2.html"
    expect_eq "pages of $1" 1 "$(pdfinfo "$1" | awk '/^Pages:/ {print $2}')"
    pdftotext -bbox "$1" "$html" || fail "pdftotext cannot read $1"
    python3 "$E2E_LIB_DIR/pdf_cards.py" "$html" >"$2" || fail "the cards of $1 do not read"
}

# expect_eq WHAT EXPECTED ACTUAL
expect_eq()
{
    [ "$2" = "$3" ] || fail "$1: expected \"$2\", got \"$3\""
}
