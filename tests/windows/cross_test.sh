#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Qt-free core and its tests for 64-bit Windows with
# MinGW-w64 and runs every one of those tests under Wine:
#   cross_test.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) where the cross compiler, Wine or GoogleTest's sources
# are missing; tools/install-deps.sh installs them.
set -euo pipefail
source=$(cd "${1:?usage: cross_test.sh SOURCE_DIR BUILD_DIR}" && pwd)
build=${2:?usage: cross_test.sh SOURCE_DIR BUILD_DIR}
mkdir -p "$build"
build=$(cd "$build" && pwd) # Wine takes only an absolute prefix
jobs=${JOBS:-4}

skip() { echo "SKIP: $*"; exit 77; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "no MinGW-w64 compiler (g++-mingw-w64-x86-64-posix)"
[ -f /usr/src/googletest/CMakeLists.txt ] || skip "no GoogleTest sources in /usr/src/googletest (googletest)"
# Debian's wine64 keeps its loader and server off the PATH.
wine=$(PATH=$PATH:/usr/lib/wine command -v wine64 || true)
[ -n "$wine" ] || skip "no Wine (wine64)"
wineserver=$(PATH=$(dirname "$wine"):$PATH command -v wineserver || true)
[ -n "$wineserver" ] || skip "no wineserver beside $wine"

run_logged() # LOG COMMAND...: runs COMMAND, showing its output only on failure
{
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log"; echo "FAIL: $*" >&2; exit 1; }
}

echo "# cross build in $build"
run_logged "$build/configure.log" cmake -S "$source" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$source/tools/mingw-w64.cmake" -DTOMBOLA_WINE="$wine" \
    -DTOMBOLA_GUI=OFF -DCMAKE_BUILD_TYPE=Release
run_logged "$build/build.log" cmake --build "$build" -j"$jobs"
if grep -q 'warning:' "$build/build.log"; then
    grep -A3 'warning:' "$build/build.log" >&2
    echo "FAIL: the cross build has warnings" >&2
    exit 1
fi

# Wine without a display, without its first-start installers (Mono, Gecko)
# and without menu entries, in a prefix of the build tree's own.
export WINEPREFIX=$build/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
# The server's socket folder, named after the prefix's device and inode.
server_dir=$(printf '/tmp/wine-*/server-%x-%x' "$((16#$(stat -c %D "$WINEPREFIX")))" "$(stat -c %i "$WINEPREFIX")")
stop_wine()
{
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    local dir
    for dir in $server_dir; do
        [ -d "$dir" ] || continue
        rm -rf "$dir"
        rmdir "$(dirname "$dir")" 2>/dev/null || true
    done
}
trap stop_wine EXIT
stop_wine # a server that an interrupted run left behind

# One server for all the tests, and Wine's own services started before them
# with their output in a log: started by the first test instead, they would
# hold that test's output open, and ctest would wait for them. The server
# goes by itself 60 s after its last client should this script be killed.
"$wineserver" -p60
start=$SECONDS
# A 64-bit-only Wine reports that it cannot run the 32-bit rundll32; the
# prefix is complete all the same.
run_logged "$build/wineboot.log" "$wine" wineboot --init
echo "# Wine started in $((SECONDS - start)) s"

ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs"
