#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the whole program with its tests for 64-bit Windows
# (tools/windows-build.sh, against the kit of tools/windows-kit.sh) and runs
# those tests under Wine, offscreen:
#   program_test.sh SOURCE_DIR BUILD_DIR
# Leaves the program's folder, its zip and its installer in BUILD_DIR for the
# other Windows tests. Exits 77 (skipped) where Wine is missing.
# A fault to try on purpose: TOMBOLA_PROGRAM_FAULT=NAME.dll takes the
# program's NAME.dll out of the build's lib folder before the tests run (the
# next build makes it again).
set -euo pipefail
source=$(cd "${1:?usage: program_test.sh SOURCE_DIR BUILD_DIR}" && pwd)
build=${2:?usage: program_test.sh SOURCE_DIR BUILD_DIR}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${JOBS:-4}
. "$(dirname "$0")/wine_lib.sh"
need_wine

started=$SECONDS
TOMBOLA_WINDOWS_TESTS=ON JOBS=$jobs "$source/tools/windows-build.sh" "$build"
echo "# built in $((SECONDS - started)) s"
kit=$("$source/tools/windows-kit.sh")
folder=$(find "$build" -maxdepth 1 -type d -name 'tombola-*' | head -n 1)

# A display for the tests on Windows' own platform; without Xvfb they are
# left out.
left_out=()
trap 'stop_wine; stop_xvfb' EXIT
if command -v Xvfb >/dev/null; then
    start_xvfb "$build" 3900x2200
else
    echo "# no Xvfb: the tests on Windows' own platform left out"
    unset DISPLAY WAYLAND_DISPLAY
    left_out=(-E _windows_platform)
fi
start_wine "$build/wine-tests"

# The tests find the program's own DLLs in the build's lib folder, Qt's and
# the compiler's DLLs in the kit (WINEPATH), Qt's
# plugins there and Qt's Italian texts in the program's folder (qt.conf:
# Wine passes no QT_ variable on), and make no voice (under Wine making
# Windows' speech engine never returns).
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(windows_path "$build/cmake/lib");$(windows_path "$kit/bin");$(windows_path "$gcc_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH TOMBOLA_SPEECH=off
while IFS= read -r -d '' exe; do
    printf '[Paths]\r\nPrefix = %s\r\nTranslations = %s\r\n' "$(windows_path "$kit")" \
        "$(windows_path "$folder/translations")" | sed 's/\\/\//g' >"$(dirname "$exe")/qt.conf"
done < <(find "$build/cmake/tests" -name '*.exe' -print0)

if [ -n "${TOMBOLA_PROGRAM_FAULT:-}" ]; then
    [ -f "$build/cmake/lib/$TOMBOLA_PROGRAM_FAULT" ] || { echo "FAIL: no $TOMBOLA_PROGRAM_FAULT to take out" >&2; exit 1; }
    rm "$build/cmake/lib/$TOMBOLA_PROGRAM_FAULT"
fi
ctest --test-dir "$build/cmake" --output-on-failure --no-tests=error -j"$jobs" "${left_out[@]}"
