#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of the board from the real program under
# Xvfb, on a screen the size of a television, in a game played with the
# prize money: docs/tabellone.png in the middle of the game,
# docs/tabellone-premio.png as a prize waits to be confirmed,
# docs/riepilogo.png the summary the board offers at the end. Needs a built
# build/ (the program and board_make_register).
set -euo pipefail
cd "$(dirname "$0")/.."
export TOMBOLA=${TOMBOLA:-$PWD/build/startup/tombola}
MAKE_REGISTER=${MAKE_REGISTER:-$PWD/build/tests/board/board_make_register}
. tests/e2e/lib.sh

export HOME="$E2E_WORK/home"
export XDG_DATA_HOME="$HOME/data" XDG_CONFIG_HOME="$HOME/config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/tombola/registri"
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
"$MAKE_REGISTER" 78 "$XDG_DATA_HOME/tombola/registri/registro-2026-12-24_20-30-00.csv" "$E2E_WORK/cards.txt"

# The money as the host sets it in "Opzioni", kept where the board keeps it.
mkdir -p "$XDG_DATA_HOME/tombola/partite"
cat >"$XDG_DATA_HOME/tombola/partite/opzioni-tabellone.ini" <<'INI'
[montepremi]
attivo=true
prezzo="1,50"
blocchi-venduti=0
quote="5 10 20 25 40"
INI

start_display 1920x1080
start_app --tabellone
board=$(wait_window_like "^Tabellone della tombola — ")
# Full screen needs a window manager, which Xvfb has not: the window is
# given the whole screen by hand instead.
xdotool windowmove "$board" 0 0 windowsize "$board" 1920 1080
focus "$board"
sleep 0.5
drawn() { sed -n 's/.* — Estratti: \([0-9]*\) su 90.*/\1/p' <<<"$(window_title "$board")"; }
prize_shot=
mid_shot=
until window_title "$board" | grep -q "Partita finita"; do
    before=$(drawn)
    [ "$before" -lt 90 ] || fail "all 90 numbers drawn and no tombola"
    if [ "$before" = 23 ] && [ -z "$mid_shot" ]; then
        sleep 0.5
        import -window root docs/tabellone.png
        mid_shot=1
    fi
    press space
    # shellcheck disable=SC2016 # eval expands it, each time it runs
    wait_until 5 eval '[ "$(drawn)" -gt '"$before"' ]' || fail "no draw"
    sleep 0.2
    # A prize waits on the board, confirmed with the key C once its second
    # of lock-out after the draw is over.
    if window_title "$board" | grep -qE ' — (Ambo|Terno|Quaterna|Cinquina|Tombola)! '; then
        if [ -z "$prize_shot" ] && window_title "$board" | grep -qE ' — (Terno|Quaterna)! '; then
            sleep 0.3
            import -window root docs/tabellone-premio.png
            prize_shot=1
        fi
        sleep 1.2
        press c
        sleep 0.2
    fi
done
# The summary, offered as the game ends.
summary=$(wait_window "Riepilogo della partita")
sleep 0.5
import -window "$summary" docs/riepilogo.png
close_window "$summary"
close_window "$board"
wait_app_exit
log "screenshots written to docs/"
