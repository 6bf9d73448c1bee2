#!/usr/bin/env bash
# The windows' class (WM_CLASS), which desktops match against the desktop
# entries' StartupWMClass: the start-up window, the designer, the sheet
# window and its count box carry the class of tombola.desktop, the board
# that of tombola-tabellone.desktop, so that the desktop groups the board
# apart from the cards.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

entries="$E2E_LIB_DIR/../../resources"
startup_class() { sed -n 's/^StartupWMClass=//p' "$entries/$1"; }
cards=$(startup_class tombola.desktop)
board=$(startup_class tombola-tabellone.desktop)
{ [ -n "$cards" ] && [ -n "$board" ]; } || fail "a desktop entry names no StartupWMClass"
[ "$cards" != "$board" ] || fail "the board's entry has the cards' window class $cards"

# expect_class WINDOW NAME CLASS: the window's instance and class are CLASS.
expect_class()
{
    expect_eq "WM_CLASS of the $2" "WM_CLASS(STRING) = \"$3\", \"$3\"" "$(xprop -id "$1" WM_CLASS)"
}

start_display
start_app
expect_class "$(wait_app_window)" "start-up window" "$cards"
open_designer
expect_class "$DESIGNER" designer "$cards"
open_sheet
expect_class "$SHEET" "sheet window" "$cards"
expect_class "$(wait_window "$COUNT_TITLE")" "count box" "$cards"
kill "$APP_PID"
wait "$APP_PID" || true
APP_PID=

# The board keeps its voice quiet: no speech-dispatcher that outlives the test.
export XDG_CONFIG_HOME="$E2E_WORK/config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
start_app --tabellone
expect_class "$(wait_app_window)" board "$board"
log "passed"
