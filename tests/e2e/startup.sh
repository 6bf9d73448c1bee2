#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up window on a real display: startup.sh CASE [wm]
#   enter   Enter right after start ends the program
#   letter  a letter ends the program
#   arrow   keys that give no character leave the window open
#   avanti  "AVANTI" opens the designer; closing it ends the program
# With "wm" the same runs under a real window manager (openbox), which also
# shows what only a window manager can: the start-up window has no title bar
# and stays out of the task list, the designer and the sheet window carry
# their captions, and each window opens where it should.
# E2E_SHOTS=FOLDER keeps the screenshots taken there.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# The window is its 482 x 283 client area inside a 3-pixel dialog border.
readonly SPLASH_WIDTH=488 SPLASH_HEIGHT=289
readonly CASE=${1:-} WM=${2:-}

shot()
{
    local file="$E2E_WORK/$2.png"
    screenshot "$1" "$file"
    if [ -n "${E2E_SHOTS:-}" ]; then
        mkdir -p "$E2E_SHOTS"
        cp "$file" "$E2E_SHOTS/"
    fi
    echo "$file"
}

# expect_managed WINDOW NAME IN_TASK_LIST: the window manager manages the
# window, and the window asks to be left out of the task list or not.
expect_managed()
{
    managed "$1" || fail "the window manager does not manage the $2"
    local skips=no
    if net_wm_state "$1" | grep -qx _NET_WM_STATE_SKIP_TASKBAR; then skips=yes; fi
    expect_eq "$2 left out of the task list" "$3" "$skips"
}

# expect_captioned WINDOW NAME: the window manager drew a title bar above it.
expect_captioned()
{
    frame_extents "$1"
    [ "$FRAME_TOP" -gt 10 ] || fail "the $2 has no title bar (frame $FRAME_LEFT $FRAME_RIGHT $FRAME_TOP $FRAME_BOTTOM)"
}

# expect_centred WINDOW NAME: the window and its frame stand in the middle of
# the screen, give or take the frame, which the program cannot know before
# the window manager draws it.
expect_centred()
{
    window_geometry "$1"
    frame_extents "$1"
    screen_size
    local dx dy
    dx=$((2 * (WIN_X - FRAME_LEFT) + WIN_WIDTH + FRAME_LEFT + FRAME_RIGHT - SCREEN_WIDTH))
    dy=$((2 * (WIN_Y - FRAME_TOP) + WIN_HEIGHT + FRAME_TOP + FRAME_BOTTOM - SCREEN_HEIGHT))
    if [ "${dx#-}" -gt $((FRAME_LEFT + FRAME_RIGHT + 1)) ] || [ "${dy#-}" -gt $((FRAME_TOP + FRAME_BOTTOM + 1)) ]; then
        fail "the $2 is not centred: at $WIN_X,$WIN_Y, ${WIN_WIDTH}x$WIN_HEIGHT on ${SCREEN_WIDTH}x$SCREEN_HEIGHT"
    fi
}

# expect_on_screen WINDOW NAME: the window and its frame lie wholly on the screen.
expect_on_screen()
{
    window_geometry "$1"
    frame_extents "$1"
    screen_size
    if [ $((WIN_X - FRAME_LEFT)) -lt 0 ] || [ $((WIN_Y - FRAME_TOP)) -lt 0 ] \
        || [ $((WIN_X + WIN_WIDTH + FRAME_RIGHT)) -gt "$SCREEN_WIDTH" ] \
        || [ $((WIN_Y + WIN_HEIGHT + FRAME_BOTTOM)) -gt "$SCREEN_HEIGHT" ]; then
        fail "the $2 is not wholly on the screen: at $WIN_X,$WIN_Y, ${WIN_WIDTH}x$WIN_HEIGHT"
    fi
}

# Starts the program and checks its start-up window: its size, centred on
# the screen, showing the red product name. It has no caption; Qt never
# leaves an X window's name empty and gives it the program's name instead.
open_splash()
{
    start_display
    [ "$WM" != wm ] || start_window_manager
    start_app
    SPLASH=$(wait_app_window)
    expect_eq "start-up window name" "tombola" "$(window_title "$SPLASH")"
    window_geometry "$SPLASH"
    screen_size
    expect_eq "start-up window size" "${SPLASH_WIDTH}x${SPLASH_HEIGHT}" "${WIN_WIDTH}x${WIN_HEIGHT}"
    expect_eq "start-up window left" $(((SCREEN_WIDTH - SPLASH_WIDTH) / 2)) "$WIN_X"
    expect_eq "start-up window top" $(((SCREEN_HEIGHT - SPLASH_HEIGHT) / 2)) "$WIN_Y"
    if [ "$WM" = wm ]; then
        wait_until "$E2E_TIMEOUT" managed "$SPLASH" || fail "the window manager does not manage the start-up window"
        frame_extents "$SPLASH"
        expect_eq "start-up window frame" "0 0 0 0" "$FRAME_LEFT $FRAME_RIGHT $FRAME_TOP $FRAME_BOTTOM"
        expect_managed "$SPLASH" "start-up window" yes
    fi
    local file red
    file=$(shot "$SPLASH" splash)
    red=$(count_colour "$file" "#C00000")
    [ "$red" -gt 200 ] || fail "the product name is not drawn in red ($red red pixels)"
    # Nothing gives it the focus but the window itself: a window manager
    # leaves a window without a title bar unfocused unless it asks, and then
    # no key would reach it.
    wait_until "$E2E_TIMEOUT" has_focus "$SPLASH" \
        || fail "the start-up window did not take the keyboard focus (focus on $(xdotool getwindowfocus))"
}

expect_ends_with_zero()
{
    wait_app_exit
    expect_eq "exit code" 0 "$APP_RC"
}

# Under the window manager: the designer's caption and place, then the sheet
# window's, which the window manager places; the count box is cancelled.
check_windows_under_wm()
{
    local designer=$1 sheet box
    wait_until "$E2E_TIMEOUT" managed "$designer" || fail "the window manager does not manage the designer"
    expect_managed "$designer" designer no
    expect_captioned "$designer" designer
    expect_centred "$designer" designer
    click_at "$designer" "$GENERA_X" "$GENERA_Y"
    sheet=$(wait_window_like '^Cartelle per la tombola di ')
    box=$(wait_window "$COUNT_TITLE")
    focus "$box"
    press Escape
    wait_gone "$box"
    wait_until "$E2E_TIMEOUT" managed "$sheet" || fail "the window manager does not manage the sheet window"
    expect_managed "$sheet" "sheet window" no
    expect_captioned "$sheet" "sheet window"
    expect_on_screen "$sheet" "sheet window"
    close_window "$sheet"
    wait_gone "$sheet"
}

case "$CASE" in
enter)
    open_splash
    press Return
    expect_ends_with_zero
    ;;
letter)
    open_splash
    press q
    expect_ends_with_zero
    ;;
arrow)
    open_splash
    press Left Right Up Down F1 F5 shift ctrl Tab Delete
    sleep 1
    app_running || fail "a key without a character ended the program"
    viewable "$SPLASH" || fail "a key without a character closed the start-up window"
    # What only printing, the board's voice and the players' phones need is
    # loaded only then.
    expect_not_loaded libtombola_print.so libQt6PrintSupport.so libcups.so libtombola_voice.so \
        libQt6TextToSpeech.so libtombola_phoneserver.so libQt6Network.so libQt6HttpServer.so \
        libQt6WebSockets.so libqrencode.so
    press Escape
    expect_ends_with_zero
    ;;
avanti)
    open_splash
    click_at "$SPLASH" "$AVANTI_X" "$AVANTI_Y"
    designer=$(wait_window "$DESIGNER_TITLE")
    wait_gone "$SPLASH"
    # The start-up window is gone for good: the designer is the only window.
    windows=$(xdotool search --onlyvisible --pid "$APP_PID" | wc -l)
    expect_eq "windows after AVANTI" 1 "$windows"
    shot "$designer" designer >/dev/null
    [ "$WM" != wm ] || check_windows_under_wm "$designer"
    close_window "$designer"
    expect_ends_with_zero
    ;;
*)
    echo "usage: $0 enter|letter|arrow|avanti [wm]" >&2
    exit 2
    ;;
esac
log "passed"
