#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Qt-free core and its tests for 64-bit Windows with
# MinGW-w64 and runs every one of those tests under Wine:
#   cross_test.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) where the cross compiler, Wine or GoogleTest's sources
# are missing; tools/install-deps.sh installs them.
# A fault to try on purpose: TOMBOLA_CROSS_FAULT=TEST cuts the executable of
# the test TEST to half its length before the tests run, a program that
# cannot start under Wine (the next build makes it again).
set -euo pipefail
source=$(cd "${1:?usage: cross_test.sh SOURCE_DIR BUILD_DIR}" && pwd)
build=${2:?usage: cross_test.sh SOURCE_DIR BUILD_DIR}
mkdir -p "$build"
build=$(cd "$build" && pwd) # Wine takes only an absolute prefix
jobs=${JOBS:-4}

skip() { echo "SKIP: $*"; exit 77; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "no MinGW-w64 compiler (g++-mingw-w64-x86-64-posix)"
[ -f /usr/src/googletest/CMakeLists.txt ] || skip "no GoogleTest sources in /usr/src/googletest (googletest)"
. "$(dirname "$0")/wine_lib.sh"
need_wine

run_logged() # LOG COMMAND...: runs COMMAND, showing its output only on failure
{
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log"; echo "FAIL: $*" >&2; exit 1; }
}

echo "# cross build in $build"
run_logged "$build/configure.log" cmake -S "$source" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$source/tools/mingw-w64.cmake" -DTOMBOLA_WINE="$WINE" \
    -DTOMBOLA_GUI=OFF -DCMAKE_BUILD_TYPE=Release
run_logged "$build/build.log" cmake --build "$build" -j"$jobs"
if grep -q 'warning:' "$build/build.log"; then
    grep -A3 'warning:' "$build/build.log" >&2
    echo "FAIL: the cross build has warnings" >&2
    exit 1
fi

# Wine without a display, in a prefix of the build tree's own.
unset DISPLAY WAYLAND_DISPLAY
trap stop_wine EXIT
start_wine "$build/wine"

if [ -n "${TOMBOLA_CROSS_FAULT:-}" ]; then
    exe=$(find "$build/tests" -name "$TOMBOLA_CROSS_FAULT.exe" -print -quit)
    [ -n "$exe" ] || { echo "FAIL: no $TOMBOLA_CROSS_FAULT.exe to damage" >&2; exit 1; }
    truncate -s $(($(stat -c %s "$exe") / 2)) "$exe"
    touch -d @0 "$exe" # older than its sources: made again by the next build
fi
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs"
