#!/usr/bin/env bash
# Takes the README's screenshots of the real program under Xvfb:
# docs/splash.png and docs/designer.png. Needs a built build/startup/tombola.
set -euo pipefail
cd "$(dirname "$0")/.."
export TOMBOLA=${TOMBOLA:-$PWD/build/startup/tombola}
# shellcheck source=../tests/e2e/lib.sh
. tests/e2e/lib.sh

start_display
start_app
splash=$(wait_app_window)
sleep 0.5
screenshot "$splash" docs/splash.png
window_geometry "$splash"
click_at "$splash" "$AVANTI_X" "$AVANTI_Y"
designer=$(wait_window "$DESIGNER_TITLE")
sleep 0.5
screenshot "$designer" docs/designer.png
close_window "$designer"
wait_app_exit
log "screenshots written to docs/"
