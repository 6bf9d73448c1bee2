#!/usr/bin/env bash
# The start-up window on a real display: startup.sh CASE
#   enter   Enter right after start ends the program
#   letter  a letter ends the program
#   arrow   keys that give no character leave the window open
#   avanti  "AVANTI" opens the designer; closing it ends the program
# E2E_SHOTS=FOLDER keeps the screenshots taken there.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# The window is its 482 x 283 client area inside a 3-pixel dialog border.
readonly SPLASH_WIDTH=488 SPLASH_HEIGHT=289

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

# Starts the program and checks its start-up window: its size, centred on
# the screen, showing the red product name. It has no caption; Qt never
# leaves an X window's name empty and gives it the program's name instead.
open_splash()
{
    start_display
    start_app
    SPLASH=$(wait_app_window)
    expect_eq "start-up window name" "tombola" "$(window_title "$SPLASH")"
    window_geometry "$SPLASH"
    screen_size
    expect_eq "start-up window size" "${SPLASH_WIDTH}x${SPLASH_HEIGHT}" "${WIN_WIDTH}x${WIN_HEIGHT}"
    expect_eq "start-up window left" $(((SCREEN_WIDTH - SPLASH_WIDTH) / 2)) "$WIN_X"
    expect_eq "start-up window top" $(((SCREEN_HEIGHT - SPLASH_HEIGHT) / 2)) "$WIN_Y"
    local file red
    file=$(shot "$SPLASH" splash)
    red=$(count_colour "$file" "#C00000")
    [ "$red" -gt 200 ] || fail "the product name is not drawn in red ($red red pixels)"
    focus "$SPLASH"
}

expect_ends_with_zero()
{
    wait_app_exit
    expect_eq "exit code" 0 "$APP_RC"
}

case "${1:-}" in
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
    close_window "$designer"
    expect_ends_with_zero
    ;;
*)
    echo "usage: $0 enter|letter|arrow|avanti" >&2
    exit 2
    ;;
esac
log "passed"
