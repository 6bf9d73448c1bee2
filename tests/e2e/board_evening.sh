#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole evening on one board: the real program prints two runs from one
# sheet window through a CUPS scheduler of the test's own (12 cards, then
# 300 more whose serials go on from 13). The scheduler is paused (SIGSTOP) just
# after the second run's first page, so that the board opens while that run
# is still printing; the game is played while the run goes on, the board is
# killed with kill -9 after the first cards of the run have joined, resumed
# (same draws, same cards in play: those that joined too), and played to the
# tombola. The winners the board shows must be those that board_winners.py
# finds by brute force over the cards read from all the printed pages, each
# card in play from the draw at which the journal says it joined.
# Exits 77 (skipped) where no scheduler can be started (not root, no CUPS).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

READ_REGISTER=${READ_REGISTER:?set READ_REGISTER to the tool that reads a register}
readonly BOARD_TITLE="Tabellone della tombola"
readonly FIRST_RUN=12 SECOND_RUN=300 ALL_CARDS=312

export HOME="$E2E_WORK/home"
export XDG_DATA_HOME="$HOME/data" XDG_CONFIG_HOME="$HOME/config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
readonly REGISTERS="$XDG_DATA_HOME/tombola/registri" JOURNALS="$XDG_DATA_HOME/tombola/partite"

title() { window_title "$BOARD"; }
drawn_count() { sed -n 's/.* — Estratti: \([0-9]*\) su 90.*/\1/p' <<<"$(title)"; }
last_drawn() { sed -n 's/.* — Ultimo: \([0-9]*\) — .*/\1/p' <<<"$(title)"; }
pending() { grep -oE '(Ambo|Terno|Quaterna|Cinquina|Tombola)! .*' <<<"$(title)" || true; }

# The two programs: the one that prints (its sheet window stays open for the
# second run) and the board, each with its own PID.
PRINTER_PID=
BOARD=

cupsd_pid() { cat "$E2E_WORK/cups/cupsd.pid"; }

# pause_cups_on new|grown: in the background (its PID in watcher), pauses
# the scheduler the moment the second run's register appears with its first
# page ("new") or grows ("grown"); it returns once the watch has begun. A
# page is written in the register before it is sent, so the run stops with
# that page on its way. The run sends a page in a few milliseconds: only a
# watch this close stops it half-way.
pause_cups_on()
{
    rm -f "$E2E_WORK/watching"
    python3 - "$1" "$REGISTERS" "$first_register" "$(cupsd_pid)" "$E2E_WORK/watching" <<'PY' &
import os, signal, sys, time
what, folder, first, scheduler, watching = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
def second():
    return [os.path.join(folder, n) for n in os.listdir(folder)
            if n.startswith("registro-") and os.path.join(folder, n) != first]
size = os.path.getsize(second()[0]) if what == "grown" else None
open(watching, "w").close()
deadline = time.time() + 30
while time.time() < deadline:
    found = second()
    # A new register counts once its first page is in it: the run may ask
    # the scheduler something between making the file and writing the page.
    if found and (os.path.getsize(found[0]) > size if size is not None
                  else b"\npagina;1;in stampa;" in open(found[0], "rb").read()):
        os.kill(scheduler, signal.SIGSTOP)
        sys.exit(0)
    time.sleep(0.001)
sys.exit(1)
PY
    watcher=$!
    # Watching before anything goes on: the size it grows from is taken
    # while the scheduler is still paused.
    wait_until 10 test -e "$E2E_WORK/watching" || fail "the watch of the register did not start"
}
# The program gives up a page whose scheduler gives no answer for 30 s: a
# pause must end well before that.
resume_cups() { kill -CONT "$(cupsd_pid)"; log "scheduler goes on after $((SECONDS - PAUSED_AT)) s"; }
PAUSED_AT=$SECONDS

# The board, started, past the ANSWERS windows it shows first (the question
# whether to resume, answered Yes with Return; the message of a run still
# printing): the board itself is up before them, which come once it has
# been painted, so it is ready only once all of them have been answered.
open_board()
{
    local answers=${1:?usage: open_board ANSWERS} answered=0 seen=' ' window name deadline=$((SECONDS + E2E_TIMEOUT))
    start_app --tabellone
    while :; do
        [ "$SECONDS" -lt "$deadline" ] \
            || fail "the board did not come up past $answers windows ($answered answered): $(cat "$E2E_WORK/app.log")"
        BOARD=
        for window in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null || true); do
            name=$(window_title "$window" 2>/dev/null || true)
            if [[ $name == "$BOARD_TITLE — "* ]]; then
                BOARD=$window
            elif [ -n "$name" ]; then
                # A window still closing is pressed again, not counted again.
                if [[ $seen != *" $window "* ]]; then
                    seen+="$window "
                    answered=$((answered + 1))
                    log "answered \"$name\""
                fi
                # (Gone by now: nothing to press.)
                if focus "$window" 2>/dev/null; then press Return; fi
                sleep 0.3
                continue 2
            fi
        done
        [ -n "$BOARD" ] && [ "$answered" -ge "$answers" ] && break
        sleep 0.1
    done
    focus "$BOARD"
}

draw_one()
{
    local before winners headline
    before=$(drawn_count)
    # The printing program's windows may take the focus as they come and go.
    focus "$BOARD"
    press space
    # shellcheck disable=SC2016 # eval expands it, each time it runs
    wait_until "$E2E_TIMEOUT" eval '[ "$(drawn_count)" = $((before + 1)) ]' \
        || fail "no number drawn after $before: $(title)"
    last_drawn >>"$E2E_WORK/draws.txt"
    winners=$(pending)
    if [ -n "$winners" ]; then
        headline=${winners%%!*}
        echo "$((before + 1)) $headline $(sed -e "s/^$headline! //" -e 's/ — /\n/g' <<<"$winners" | sort | paste -sd '|')" \
            >>"$E2E_WORK/board-winners.txt"
        # As board_e2e.sh confirms: Enter does nothing, C after the lock-out.
        focus "$BOARD"
        press Return
        sleep 1.2
        focus "$BOARD"
        press c
        # shellcheck disable=SC2016 # eval expands it, each time it runs
        wait_until "$E2E_TIMEOUT" eval '[ -z "$(pending)" ]' || {
            import -window root "$E2E_WORK/root.png"
            for w in $(xdotool search --onlyvisible --name '.*'); do echo "$w $(window_title "$w")"; done >"$E2E_WORK/windows.txt"
            echo "focus $(xdotool getwindowfocus)" >>"$E2E_WORK/windows.txt"
            fail "the $headline was not confirmed: $(title)"
        }
    fi
}

journal() { find "$JOURNALS" -name 'partita-*.txt' | sort | tail -n 1; }

# The cards that joined the game under way, from the journal: "SERIAL DRAWS"
# for each, DRAWS the numbers drawn before it joined. A "registro" line
# names a register and how many of its bytes the game has read: the cards
# of those bytes not in play before join there.
joined_cards()
{
    local draws=0 line bytes file part="$E2E_WORK/part.csv"
    : >"$E2E_WORK/in-play.txt"
    # The cards the game began with: each register's part in the first line.
    while IFS=, read -r file bytes; do
        head -c "$bytes" "$file" >"$part"
        { "$READ_REGISTER" "$part" 2>/dev/null || true; } | cut -d ' ' -f 1 >>"$E2E_WORK/in-play.txt"
    done < <(head -n 1 "$(journal)" | tr ';' '\n' | sed -n -e 's/^registro=//p' -e 's/^parte=\([0-9]*\),.*/\1/p' | paste -d , - -)
    while IFS= read -r line; do
        case "$line" in
        estratto\;*) draws=$((draws + 1)) ;;
        annulla\;*) draws=$((draws - 1)) ;;
        registro\;*)
            bytes=$(cut -d ';' -f 2 <<<"$line")
            file=$(cut -d ';' -f 4 <<<"$line")
            head -c "$bytes" "$file" >"$part"
            { "$READ_REGISTER" "$part" 2>/dev/null || true; } | cut -d ' ' -f 1 | while read -r serial; do
                grep -qx "$serial" "$E2E_WORK/in-play.txt" || {
                    echo "$serial" >>"$E2E_WORK/in-play.txt"
                    echo "$serial $draws"
                }
            done
            ;;
        esac
    done < <(tail -n +2 "$(journal)")
}
cards_in_play() { joined_cards >/dev/null; wc -l <"$E2E_WORK/in-play.txt"; }

start_private_cups
at_exit "kill -CONT \$(cat '$E2E_WORK/cups/cupsd.pid') 2>/dev/null"
start_display 1600x1000

# The first run: 12 cards, two pages.
start_app
PRINTER_PID=$APP_PID
# shellcheck disable=SC2016 # expanded when the test ends
at_exit 'still_running "$PRINTER_PID" && kill "$PRINTER_PID"'
print_cards "$FIRST_RUN"
first_register=$(find "$REGISTERS" -name 'registro-*.csv')
sleep 1 # the second run's register is named by another second
# The second run from the same window: its count asked again after a
# resize, then the print button and the printer dialog. The scheduler is
# paused the moment the run's register appears, so that the run stops on
# one of its first pages, written in the register and on its way (for less
# than the 30 seconds the program waits for an answer).
xdotool windowsize "$SHEET" 1100 800
answer_count "$SECOND_RUN"
dialog=$(open_printer_dialog "$SHEET")
focus "$dialog"
pause_cups_on new
press Return
wait "$watcher" || fail "the second run made no register"
PAUSED_AT=$SECONDS
log "scheduler paused"
second_register()
{
    find "$REGISTERS" -name 'registro-*.csv' ! -path "$first_register" | head -n 1
}
# shellcheck disable=SC2016 # eval expands it, each time it runs
wait_until 15 eval '[ -n "$(second_register)" ] && grep -q "^pagina;1;in stampa" "$(second_register)"' \
    || fail "the second run wrote no page"

# The board, opened while the second run prints: its cards so far play,
# as its message says.
APP_PID=
open_board 1
log "board $APP_PID: $(title)"
: >"$E2E_WORK/draws.txt"
: >"$E2E_WORK/board-winners.txt"
# The journal is made with the first draw.
draw_one
started_with=$(cards_in_play)
[ "$started_with" -lt "$ALL_CARDS" ] || fail "the run had ended before the board opened"

# The run goes on for a page or so: its cards join the game under way.
pause_cups_on grown
resume_cups
wait "$watcher" || fail "the second run sent no more pages"
PAUSED_AT=$SECONDS
log "scheduler paused"
# shellcheck disable=SC2016 # eval expands it, each time it runs
wait_until 10 eval '[ "$(cards_in_play)" -gt "$started_with" ]' || fail "no card of the run joined the game"
joined_first=$(cards_in_play)
log "$started_with cards at the start, $joined_first now"
[ "$joined_first" -lt "$ALL_CARDS" ] || fail "the run had sent all its cards before it could be paused"
for _ in $(seq 1 6); do draw_one; done

# Killed as a power cut would, while the run is still printing.
count=$(drawn_count)
last=$(last_drawn)
before_kill=$(cards_in_play)
log "kill -9 after $count draws, $before_kill cards in play"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
# The question whether to resume, and the message of the run still printing.
open_board 2
BOARD_PID=$APP_PID
# shellcheck disable=SC2016 # expanded when the test ends
at_exit 'still_running "$BOARD_PID" && kill "$BOARD_PID"'
expect_eq "numbers drawn after the restart" "$count" "$(drawn_count)"
expect_eq "last number after the restart" "$last" "$(last_drawn)"
# The game's journal goes on where it stopped: no card lost or taken in twice.
expect_eq "cards in play after the restart" "$before_kill" "$(cards_in_play)"

# The run ends; every card of both runs joins, and the game goes on to the end.
resume_cups
# The sheet window stands under the board (no window manager), so the run's
# end is read from its register rather than from the print button.
# shellcheck disable=SC2016 # eval expands it, each time it runs
wait_until 60 eval 'grep -q "^fine;" "$(second_register)"' || fail "the second run did not end"
# shellcheck disable=SC2016 # eval expands it, each time it runs
wait_until "$E2E_TIMEOUT" eval '[ -z "$(lpstat -o "$PRINT_QUEUE")" ]' || fail "the queue did not empty"
mapfile -t PRINTED_JOBS < <(spooled_jobs)
expect_eq "jobs printed" $(((FIRST_RUN + 5) / 6 + (SECOND_RUN + 5) / 6)) "${#PRINTED_JOBS[@]}"
# shellcheck disable=SC2016 # eval expands it, each time it runs
wait_until 15 eval '[ "$(cards_in_play)" = "$ALL_CARDS" ]' || fail "only $(cards_in_play) cards joined"
APP_PID=$PRINTER_PID
close_window "$SHEET"
close_window "$DESIGNER"
wait_app_exit
expect_eq "exit code of the print runs" 0 "$APP_RC"
APP_PID=$BOARD_PID
focus "$BOARD"
until title | grep -q "Partita finita"; do
    [ "$(drawn_count)" -lt 90 ] || fail "all 90 numbers drawn and no tombola"
    draw_one
done
log "tombola after $(drawn_count) draws"

: >"$E2E_WORK/cards.txt"
page=0
for job in "${PRINTED_JOBS[@]}"; do
    page=$((page + 1))
    read_page_cards "$job" "$E2E_WORK/page$page.txt"
    cat "$E2E_WORK/page$page.txt" >>"$E2E_WORK/cards.txt"
done
expect_eq "serial numbers printed" "$(seq 1 "$ALL_CARDS")" "$(cut -d ' ' -f 1 "$E2E_WORK/cards.txt" | sort -n)"
joined_cards >"$E2E_WORK/joins.txt"
log "$(wc -l <"$E2E_WORK/joins.txt") cards joined the game under way"
python3 "$E2E_LIB_DIR/board_winners.py" "$E2E_WORK/cards.txt" "$E2E_WORK/draws.txt" "$E2E_WORK/joins.txt" \
    >"$E2E_WORK/expected-winners.txt"
if ! diff -u "$E2E_WORK/expected-winners.txt" "$E2E_WORK/board-winners.txt"; then
    fail "the board's winners differ from the check of the cards"
fi
expect_eq "prizes won" 5 "$(wc -l <"$E2E_WORK/board-winners.txt")"
close_window "$BOARD"
wait_app_exit
expect_eq "exit code of the board" 0 "$APP_RC"
log "passed"
