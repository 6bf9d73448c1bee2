#!/usr/bin/env bash
# What a screen reader finds in the real program: a11y.sh program|board
# The program runs on a display and a D-Bus session bus of the test's own,
# with Qt's AT-SPI bridge on; a11y_check.py reads the accessibility tree and
# drives the windows through the controls' accessible actions only.
# Skipped (77) where python3 cannot import pyatspi.
readonly CASE=${1:-program}

# A session bus of the test's own, which starts the accessibility bus and
# its registry when they are first asked for and takes them with it.
if [ -z "${E2E_A11Y_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is missing"; exit 77; }
    export E2E_A11Y_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi

# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# pyatspi comes with the system's Python, which may not be the first on the path.
PYTHON=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' 2>/dev/null; then
        PYTHON=$candidate
        break
    fi
done
if [ -z "$PYTHON" ]; then
    echo "SKIP: python3-pyatspi is not installed"
    exit 77
fi

start_display
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
case "$CASE" in
program) start_app ;;
board) start_app --tabellone ;;
*)
    echo "usage: $0 program|board" >&2
    exit 2
    ;;
esac
wait_app_window >/dev/null
"$PYTHON" "$E2E_LIB_DIR/a11y_check.py" "$CASE" || fail "the accessibility tree is not what a screen reader needs"
log "passed"
