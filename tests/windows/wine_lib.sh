# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Wine for the Windows tests: a 64-bit prefix of the test's own, without a
# display unless the test brings one, without Wine's first-start installers
# (Mono, Gecko) and without menu entries. Source it, then
#
#   need_wine            # exits 77 (skipped) where Wine is missing
#   start_wine PREFIX    # the server and the prefix; stopped when the script exits
#   windows_path PATH    # PATH as Windows programs under Wine name it (Z:\...)

WINE=
WINESERVER=

need_wine()
{
    # Debian's wine64 keeps its loader and server off the PATH.
    WINE=$(PATH=$PATH:/usr/lib/wine command -v wine64 || true)
    [ -n "$WINE" ] || { echo "SKIP: no Wine (wine64)"; exit 77; }
    WINESERVER=$(PATH=$(dirname "$WINE"):$PATH command -v wineserver || true)
    [ -n "$WINESERVER" ] || { echo "SKIP: no wineserver beside $WINE"; exit 77; }
}

windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }

wine_server_dirs=
stop_wine()
{
    [ -n "${WINEPREFIX:-}" ] || return 0
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    local dir
    for dir in $wine_server_dirs; do
        [ -d "$dir" ] || continue
        rm -rf "$dir"
        rmdir "$(dirname "$dir")" 2>/dev/null || true
    done
}

start_wine()
{
    mkdir -p "$1"
    WINEPREFIX=$(cd "$1" && pwd) # Wine takes only an absolute prefix
    export WINEPREFIX WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # The server's socket folder, named after the prefix's device and inode.
    wine_server_dirs=$(printf '/tmp/wine-*/server-%x-%x' "$((16#$(stat -c %D "$WINEPREFIX")))" \
        "$(stat -c %i "$WINEPREFIX")")
    stop_wine # a server that an interrupted run left behind
    # One server for the whole test, with Wine's own services started first
    # and their output in a log: started by a test program instead, they
    # would hold its output open. The server goes by itself 60 s after its
    # last client should the test be killed.
    "$WINESERVER" -p60
    local started=$SECONDS
    # A 64-bit-only Wine reports that it cannot run the 32-bit rundll32; the
    # prefix is complete all the same.
    "$WINE" wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 ||
        { cat "$WINEPREFIX/wineboot.log"; echo "FAIL: wineboot" >&2; exit 1; }
    echo "# Wine started in $((SECONDS - started)) s ($WINEPREFIX)"
}

# shot NAME [WINDOW]: with TOMBOLA_SCREENSHOTS=DIR, the screen saved as
# DIR/NAME.png, cut to WINDOW where one is named (taken from the screen, so
# that what Wine draws over the window, a menu or a dialog, shows too).
shot()
{
    [ -n "${TOMBOLA_SCREENSHOTS:-}" ] || return 0
    mkdir -p "$TOMBOLA_SCREENSHOTS"
    local crop=() info
    if [ -n "${2:-}" ] && info=$(xwininfo -id "$2" 2>/dev/null); then
        crop=(-crop "$(awk '/Width:/ {w = $2} /Height:/ {h = $2} /Absolute upper-left X:/ {x = $4}
            /Absolute upper-left Y:/ {y = $4} END {printf "%dx%d+%d+%d", w, h, x, y}' <<<"$info")" +repage)
    fi
    sleep 1 # a window just shown is drawn whole
    import -window root "${crop[@]}" "$TOMBOLA_SCREENSHOTS/$1.png"
}

# For the tests driven through tests/e2e/lib.sh, which starts the program
# that TOMBOLA names:
#
#   use_windows_program BUILD_DIR   before sourcing lib.sh: FOLDER, the
#                                   program's folder in BUILD_DIR, and TOMBOLA
#                                   a script starting its tombola.exe
#   start_wine_display              after: the display, then Wine in the work
#                                   folder's prefix, both stopped at the end
wine_wrapper=
use_windows_program()
{
    FOLDER=$(find "$1" -maxdepth 1 -type d -name 'tombola-*' | head -n 1)
    [ -f "$FOLDER/tombola.exe" ] || { echo "FAIL: no tombola.exe in $1" >&2; exit 1; }
    # Started as lib.sh starts a program: Wine's loader keeps the process id
    # of the script that starts it, and Wine gives its windows that process id.
    # With Windows' own platform and the folder's plugins only (Wine passes
    # WINEQT_ variables on under their QT_ names).
    wine_wrapper=$(mktemp -d "${TMPDIR:-/tmp}/tombola-wine.XXXXXX")
    cat >"$wine_wrapper/tombola" <<WRAPPER
#!/bin/sh
unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEQT_QPA_PLATFORM WINEQT_PLUGIN_PATH WINEPATH
cd "$FOLDER" && exec "$WINE" "$FOLDER/tombola.exe" "\$@"
WRAPPER
    chmod +x "$wine_wrapper/tombola"
    TOMBOLA=$wine_wrapper/tombola
    # Wine's first windows are slow to come; Windows' speech engine never
    # answers under Wine.
    # shellcheck disable=SC2034 # read by lib.sh
    E2E_TIMEOUT=40
    export TOMBOLA TOMBOLA_SPEECH=off
}

start_wine_display()
{
    at_exit "rm -rf '$wine_wrapper'"
    # The display first, as for start_xvfb.
    start_display 1600x1200
    start_wine "$E2E_WORK/wine"
    at_exit stop_wine
}

# For the tests that start the program under Wine without lib.sh:
#
#   begin_wine_test NAME   a work folder WORK (kept with E2E_KEEP=1), an Xvfb
#                          display of its own and Wine in the prefix WORK/wine;
#                          they, and the program of APP_PID, stopped at the end
#   app_window             the first visible window of APP_PID
#   fail MESSAGE           the test failed
#   wait_until SECONDS COMMAND...   COMMAND until it succeeds or time is up
WORK=
APP_PID=
wine_xvfb_pid=

fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=../e2e/wait.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/wait.sh"

# start_xvfb FOLDER WIDTHxHEIGHT: an Xvfb display of its own as DISPLAY,
# its files in FOLDER; stop_xvfb stops it. Before start_wine: Wine's desktop
# process, started with the prefix, needs the display already there, or the
# program's windows never appear.
start_xvfb()
{
    : >"$1/display"
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp 3>"$1/display" >"$1/xvfb.log" 2>&1 &
    wine_xvfb_pid=$!
    wait_until 10 test -s "$1/display" || fail "Xvfb did not start: $(cat "$1/xvfb.log")"
    DISPLAY=":$(head -n 1 "$1/display")"
    export DISPLAY
}

stop_xvfb() { [ -z "$wine_xvfb_pid" ] || kill "$wine_xvfb_pid" 2>/dev/null || true; }

end_wine_test()
{
    if [ -n "$APP_PID" ]; then
        kill -9 "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    stop_wine
    stop_xvfb
    if [ "${E2E_KEEP:-0}" = 1 ]; then echo "# work folder kept: $WORK"; else rm -rf "$WORK"; fi
}

begin_wine_test()
{
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/tombola-$1.XXXXXX")
    trap end_wine_test EXIT
    start_xvfb "$WORK" 1280x1024
    start_wine "$WORK/wine"
}

app_window() { xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -n 1 | grep .; }
