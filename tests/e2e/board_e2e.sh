#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The board on a real display, with cards printed through CUPS: the real
# program prints 13 cards (three sheets) on the queue of a CUPS scheduler of
# the test's own, as e2e_print does, which leaves the register of the run in
# the user's data folder; then "tombola --tabellone", a whole game drawn
# with the space bar and every prize confirmed on the board's announcement,
# with its button or the key C, and the summary offered at the end. The winners the
# board shows (its window title mirrors them) must be those that
# board_winners.py finds by brute force over the cards read from the printed
# pages (pdf_cards.py), not from the register; a kill -9 in the middle of the
# game and a restart must resume it with the same draws and the same board.
# Exits 77 (skipped) where no scheduler can be started (not root, no CUPS).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly BOARD_TITLE="Tabellone della tombola"
readonly CARDS=13 KILL_AT=25

# The user's folders, all inside the work folder. No speech daemon may be
# spawned: the board must play on in silence.
export HOME="$E2E_WORK/home"
export XDG_DATA_HOME="$HOME/data" XDG_CONFIG_HOME="$HOME/config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

# The cards in play: printed by the program, and read from its pages into $1
# for the check.
print_and_read_cards()
{
    local job page=0
    start_app
    print_cards "$CARDS"
    close_window "$SHEET"
    close_window "$DESIGNER"
    wait_app_exit
    expect_eq "exit code of the print run" 0 "$APP_RC"
    : >"$1"
    for job in "${PRINTED_JOBS[@]}"; do
        page=$((page + 1))
        read_page_cards "$job" "$E2E_WORK/page$page.txt"
        cat "$E2E_WORK/page$page.txt" >>"$1"
    done
    expect_eq "serial numbers printed" "$(seq 1 18)" "$(cut -d ' ' -f 1 "$1")"
}

title() { window_title "$BOARD"; }
drawn_count() { sed -n 's/.* — Estratti: \([0-9]*\) su 90.*/\1/p' <<<"$(title)"; }
last_drawn() { sed -n 's/.* — Ultimo: \([0-9]*\) — .*/\1/p' <<<"$(title)"; }
# The pending winners in the title, "Ambo! Cartella 3, riga 1 — ...".
pending() { grep -oE '(Ambo|Terno|Quaterna|Cinquina|Tombola)! .*' <<<"$(title)" || true; }

open_board()
{
    start_app --tabellone
    BOARD=$(wait_window_like "^$BOARD_TITLE — ")
    # The board prints nothing: what printing needs is never loaded; nor
    # what the players' phones need before the host turns them on.
    expect_not_loaded libtombola_print.so libQt6PrintSupport.so libcups.so libtombola_phoneserver.so \
        libQt6Network.so libQt6HttpServer.so libQt6WebSockets.so libqrencode.so
    focus "$BOARD"
}

# The announcement's "Conferma premio", clicked as the host would. The
# announcement is the board's one wide area of its dark red (the numbers of
# drawn cells share the colour, but only in strokes that an erosion of 8
# pixels takes away): its columns give the middle of its buttons. Then,
# down the middle columns, from the window's bottom: the red under the
# buttons, "Nessuno la reclama", the red between, "Conferma premio", the
# red above it (announcementLayout).
click_confirm()
{
    local shot="$E2E_WORK/announcement.png" w h x height middle
    screenshot "$BOARD" "$shot"
    read -r w h x <<<"$(/usr/bin/convert "$shot" -fill black +opaque '#5a1010' -morphology Erode Square:8 \
        -trim -format '%w %h %X' info:)"
    if [ "$w" -lt 100 ] || [ "$h" -lt 100 ]; then
        fail "no announcement on the board for the $1"
    fi
    height=$(/usr/bin/identify -format '%h' "$shot")
    middle=$(/usr/bin/convert "$shot" -crop "$((w / 2))x$height+$((x + w / 4))+0" +repage \
        -fill black +opaque '#5a1010' -fill white -opaque '#5a1010' -colorspace Gray -scale "1x$height!" \
        -depth 8 txt:- | awk '
            NR > 1 { v = $2; gsub(/[()]/, "", v); red[NR - 2] = (v + 0 > 127) }
            END {
                want = 1; runs = 0
                for (r = NR - 2; r >= 0; r--) {
                    if (red[r] != want) continue
                    runs++
                    if (runs == 4) low = r
                    if (runs == 5) { print int((r + 1 + low) / 2); exit }
                    want = !want
                }
            }')
    [ -n "$middle" ] || fail "no button on the announcement of the $1"
    click_at "$BOARD" $((x + w / 2)) "$middle"
}

# The prize waits on the board, asked by no question: Enter right after
# the winning draw neither confirms it nor draws. Then the host confirms it
# on the announcement's button, or for the cinquina with the key C, once
# its second of lock-out after the draw is over.
confirm_prize()
{
    local headline=$1 drawn
    drawn=$(drawn_count)
    press Return
    sleep 1.2
    [ -n "$(pending)" ] || fail "Enter confirmed the $headline"
    expect_eq "numbers drawn after Enter on the $headline" "$drawn" "$(drawn_count)"
    if [ "$headline" = "Cinquina!" ]; then
        press c
    else
        click_confirm "$headline"
        focus "$BOARD"
    fi
    # shellcheck disable=SC2016 # eval expands it, each time it runs
    wait_until "$E2E_TIMEOUT" eval '[ -z "$(pending)" ]' || fail "the $headline was not confirmed"
}

# One press of the space bar: a new number, and its winners if any.
draw_one()
{
    local before=$1 winners
    press space
    # shellcheck disable=SC2016 # eval expands it, each time it runs
    wait_until "$E2E_TIMEOUT" eval '[ "$(drawn_count)" = $((before + 1)) ]' \
        || fail "no number drawn after $before: $(title)"
    last_drawn >>"$E2E_WORK/draws.txt"
    winners=$(pending)
    if [ -n "$winners" ]; then
        local headline=${winners%%!*}
        # "Ambo! A — B" becomes "NUMBER Ambo A|B", sorted as the check sorts.
        echo "$((before + 1)) $headline $(sed -e "s/^$headline! //" -e 's/ — /\n/g' <<<"$winners" | sort | paste -sd '|')" \
            >>"$E2E_WORK/board-winners.txt"
        confirm_prize "$headline!"
    fi
}

# The board itself, without the buttons above and the status line below.
board_shot()
{
    screenshot "$BOARD" "$1"
    window_geometry "$BOARD"
    /usr/bin/convert "$1" -crop "${WIN_WIDTH}x$((WIN_HEIGHT - 80))+0+40" +repage "$1"
}
# Pixels that differ between two pictures by more than FUZZ (default none).
differing_pixels() { /usr/bin/compare -metric AE -fuzz "${FUZZ:-0}" "$1" "$2" null: 2>&1 || true; }

# A picture of the board once it is painted: the title shows a new number
# before the board's painting has caught up, and a window that just closed
# over it leaves a part to repaint. Two shots in a row the same are taken as
# the board at rest.
board_picture()
{
    local previous="$1.previous.png" tries=0
    board_shot "$previous"
    while :; do
        sleep 0.2
        board_shot "$1"
        [ "$(differing_pixels "$previous" "$1")" != 0 ] || return 0
        tries=$((tries + 1))
        [ "$tries" -lt 25 ] || fail "the board kept changing for 5 seconds"
        mv "$1" "$previous"
    done
}

start_private_cups
start_display 1600x1000
print_and_read_cards "$E2E_WORK/cards.txt"
: >"$E2E_WORK/draws.txt"
: >"$E2E_WORK/board-winners.txt"
open_board

count=0
while [ "$count" -lt "$KILL_AT" ]; do
    draw_one "$count"
    count=$((count + 1))
done

# Killed as a power cut would: nothing may be lost that the board showed.
log "kill -9 after $count draws"
before_kill=$(last_drawn)
board_picture "$E2E_WORK/before.png"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=

open_board_resumed()
{
    start_app --tabellone
    local question
    question=$(wait_window "$BOARD_TITLE")
    focus "$question"
    press Return
    BOARD=$(wait_window_like "^$BOARD_TITLE — ")
    # shellcheck disable=SC2016 # eval expands it, each time it runs
    wait_until "$E2E_TIMEOUT" eval '[ "$(drawn_count)" = "$count" ]' || fail "resumed with $(title)"
    focus "$BOARD"
}
open_board_resumed
expect_eq "last number after the restart" "$before_kill" "$(last_drawn)"
board_picture "$E2E_WORK/after.png"
# The same board: every cell and text as before. A board painted afresh may
# place the large number's outlines a few hundredths of a pixel apart (seen
# in about a third of the runs: every edge of its digits a few levels off,
# now and then one pixel by more than 15%). Averaged over blocks of 4x4
# pixels, that stays under 6% (2.5% typical), while a cell lit or a digit
# changed moves whole blocks by far more than 10%.
quarter() { /usr/bin/convert "$1" -scale 25% "$2"; }
quarter "$E2E_WORK/before.png" "$E2E_WORK/before-quarter.png"
quarter "$E2E_WORK/after.png" "$E2E_WORK/after-quarter.png"
expect_eq "blocks of the board that differ after the restart" 0 \
    "$(FUZZ=10% differing_pixels "$E2E_WORK/before-quarter.png" "$E2E_WORK/after-quarter.png")"

until title | grep -q "Partita finita"; do
    [ "$count" -lt 90 ] || fail "all 90 numbers drawn and no tombola"
    draw_one "$count"
    count=$((count + 1))
done
log "tombola after $count draws"
# The board offers the game's summary at its end.
SUMMARY=$(wait_window "Riepilogo della partita")
close_window "$SUMMARY"
wait_gone "$SUMMARY"

python3 "$E2E_LIB_DIR/board_winners.py" "$E2E_WORK/cards.txt" "$E2E_WORK/draws.txt" >"$E2E_WORK/expected-winners.txt"
if ! diff -u "$E2E_WORK/expected-winners.txt" "$E2E_WORK/board-winners.txt"; then
    fail "the board's winners differ from the check of the cards"
fi
expect_eq "prizes won" 5 "$(wc -l <"$E2E_WORK/board-winners.txt")"
expect_eq "distinct numbers drawn" "$count" "$(sort -u "$E2E_WORK/draws.txt" | wc -l)"
close_window "$BOARD"
wait_app_exit
expect_eq "exit code" 0 "$APP_RC"
log "passed"
