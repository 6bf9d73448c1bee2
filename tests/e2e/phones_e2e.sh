#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The players' phones in a real browser: the board under Xvfb turns on
# "Giocatori sui telefoni" (Ctrl+T) on the loopback address; the address is
# read from the QR code in a screenshot of the screen (zbarimg); headless
# Chromium at a phone's size (Selenium, phones_browser.py) opens it, types
# the serials, sees its cards marked as the board draws with its keys,
# sends claims and sees their verdicts, is refused without the secret, and
# connects again by itself after the board is killed (kill -9) and resumed,
# when a guest without paper also finds by name the card the host gave
# them before the kill ("Assegna cartelle…").
# Exits 77 (skipped) without chromium, chromedriver, selenium or zbarimg.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# Debian's Python, which has Debian's Selenium.
PYTHON=/usr/bin/python3
if ! command -v chromedriver >/dev/null || ! command -v zbarimg >/dev/null \
    || ! "$PYTHON" -c 'import selenium' 2>/dev/null; then
    log "no chromium, selenium or zbarimg"
    exit 77
fi

readonly BOARD_TITLE="Tabellone della tombola" PHONES_TITLE="Giocatori sui telefoni"
export HOME="$E2E_WORK/home"
export XDG_DATA_HOME="$HOME/data" XDG_CONFIG_HOME="$HOME/config"
export TOMBOLA_PHONES_ADDRESS=127.0.0.1
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/tombola/registri"
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
"$MAKE_REGISTER" 6 "$XDG_DATA_HOME/tombola/registri/registro-2027-01-04_20-30-00.csv" "$E2E_WORK/cards.txt" \
    "Tombola di Capodanno"

start_display 1600x1000
at_exit stop_display

open_board()
{
    start_app --tabellone
    BOARD=$(wait_window_like "^$BOARD_TITLE — ")
    focus "$BOARD"
}

# The address from the QR code on the screen.
read_address()
{
    local tries
    wait_window_like "^$PHONES_TITLE" >/dev/null
    for tries in $(seq 20); do
        import -window root "$E2E_WORK/screen.png"
        if zbarimg --quiet --raw "$E2E_WORK/screen.png" 2>/dev/null | head -n 1 | grep .; then
            return 0
        fi
        sleep 0.5
    done
    log "no QR code on the screen after $tries tries"
}

open_board
# The phones' library and what it links only once the host turns them on.
expect_not_loaded libtombola_phoneserver.so libQt6HttpServer.so libQt6WebSockets.so libqrencode.so
press ctrl+t
ADDRESS=$(read_address)
# shellcheck disable=SC2016 # eval expands it, each time it runs
wait_until "$E2E_TIMEOUT" eval 'grep -q "/libtombola_phoneserver.so" "/proc/$APP_PID/maps"' ||
    fail "the board did not load libtombola_phoneserver.so for the phones"
log "address $ADDRESS"
grep -qE '^http://127\.0\.0\.1:[0-9]+/[0-9a-f]{32}/$' <<<"$ADDRESS" || fail "no address in the QR code: '$ADDRESS'"
# PHONES_SCREENSHOTS: a folder for the README's pictures.
[ -n "${PHONES_SCREENSHOTS:-}" ] && cp "$E2E_WORK/screen.png" "$PHONES_SCREENSHOTS/board-phones.png"

# A guest without paper: card 5 given to a name with the window's
# "Assegna cartelle…" (the focus on the list of addresses first, then on
# the button) and its two questions.
focus "$(wait_window_like "^$PHONES_TITLE")"
press Tab space
for answer in "Nonna Pina" 5; do
    box=$(wait_window "Assegna cartelle")
    focus "$box"
    type_text "$answer"
    press Return
    wait_gone "$box"
done

# The browser runs through the whole test; between its two halves the board
# is killed and resumed here.
"$PYTHON" "$E2E_LIB_DIR/phones_browser.py" "$ADDRESS" "$E2E_WORK" &
BROWSER=$!
at_exit "kill $BROWSER 2>/dev/null; wait $BROWSER 2>/dev/null"
wait_until 120 test -e "$E2E_WORK/first-half-done" || fail "the browser's first half did not end"
[ -s "$E2E_WORK/first-half-failed" ] && fail "$(cat "$E2E_WORK/first-half-failed")"

kept="$XDG_DATA_HOME/tombola/partite/telefoni.txt"
[ "$(stat -c %a "$kept")" = 600 ] || fail "the kept address is readable by others: $(stat -c %a "$kept")"
log "kill -9"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
start_app --tabellone
question=$(wait_window "$BOARD_TITLE")
focus "$question"
press Return
BOARD=$(wait_window_like "^$BOARD_TITLE — ")
RESUMED=$(read_address)
expect_eq "address after the resume" "$ADDRESS" "$RESUMED"
touch "$E2E_WORK/resumed"

wait "$BROWSER" || fail "the browser's check failed: $(cat "$E2E_WORK/browser.log" 2>/dev/null)"
[ -n "${PHONES_SCREENSHOTS:-}" ] && cp "$E2E_WORK/phone.png" "$PHONES_SCREENSHOTS/phone-page.png"
BROWSER=
# Closed as usual, the board takes the kept address away and keeps the
# name for the same game.
close_window "$BOARD"
wait_app_exit
expect_eq "exit code of the board" 0 "$APP_RC"
secret=${ADDRESS%/}
if grep -q "${secret##*/}" "$kept" 2>/dev/null; then fail "the address is still kept after the board closed"; fi
grep -q '^nomi;.*;nonna pina;5;#' "$kept" || fail "the name is not kept after the board closed: $(cat "$kept")"
log "passed"
