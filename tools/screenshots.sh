#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots: docs/splash.png and docs/designer.png from
# the real program under Xvfb, docs/sheet.png from the sheet window drawn
# offscreen, in the designer's default style, with a generated sheet. Builds
# what it needs in the plain build (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset plain >/dev/null
cmake --build --preset plain --target tombola sheet_screenshot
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
QT_QPA_PLATFORM=offscreen build/tests/sheet/sheet_screenshot docs/sheet.png
log "screenshots written to docs/"
