#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds tombola for 64-bit Windows against the Qt of
# tools/windows-kit.sh (made first if need be) and gathers what a Windows
# machine with nothing else installed needs to run it:
#
#   tools/windows-build.sh [BUILD_DIR]      (default: build-windows)
#
# and leaves in BUILD_DIR:
#   tombola-VERSION/                 the program's folder: tombola.exe and its
#                                    own DLLs, Qt's DLLs and plugins, the MinGW
#                                    runtime, qt.conf, Qt's Italian texts and
#                                    the licences
#   tombola-VERSION-windows.zip      that folder as a portable zip
#   tombola-VERSION-setup.exe        the installer (NSIS) of the same folder
#
# TOMBOLA_WINDOWS_TESTS=ON builds the tests too (tests/windows runs them under
# Wine); JOBS sets the parallel jobs (default: one a processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${JOBS:-$(nproc)}
tests=${TOMBOLA_WINDOWS_TESTS:-OFF}
mingw=x86_64-w64-mingw32

say() { echo "windows-build: $*" >&2; }
die() { say "$*"; exit 1; }

kit=$("$root/tools/windows-kit.sh")

# Qt's toolchain file finds the kit and loads the project's own for the
# compilers; the MinGW runtime stays in its DLLs, shared with Qt's.
cmake -S "$root" -B "$build/cmake" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$kit/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/tools/mingw-w64.cmake" \
    -DTOMBOLA_MINGW_STATIC_RUNTIME=OFF \
    -DCMAKE_BUILD_TYPE=Release -DTOMBOLA_BENCH=OFF -DTOMBOLA_TESTS="$tests" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; die "configure failed"; }
cmake --build "$build/cmake" -j"$jobs" >"$build/build.log" 2>&1 ||
    { tail -n 80 "$build/build.log" >&2; die "build failed (whole log: $build/build.log)"; }
if grep -q 'warning:' "$build/build.log"; then
    grep -A3 'warning:' "$build/build.log" >&2
    die "the Windows build has warnings"
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/cmake/CMakeCache.txt")
folder=$build/tombola-$version
rm -rf "$folder"
mkdir -p "$folder"

# The program, its own libraries that it loads by name when it first prints
# or the board's voice gets ready (tombola_print.dll, tombola_voice.dll),
# and Qt's plugins it loads: the Windows platform and style, the picture
# readers, the speech engine.
cp "$build/cmake/startup/tombola.exe" "$folder/"
program_libraries=(tombola_print.dll tombola_voice.dll)
for library in "${program_libraries[@]}"; do
    cp "$build/cmake/lib/$library" "$folder/"
done
for plugin in platforms/qwindows styles/qwindowsvistastyle \
    imageformats/qgif imageformats/qico imageformats/qjpeg texttospeech/qtexttospeech_sapi; do
    mkdir -p "$folder/plugins/$(dirname "$plugin")"
    cp "$kit/plugins/$plugin.dll" "$folder/plugins/$plugin.dll"
done
mkdir -p "$folder/translations"
cp /usr/share/qt6/translations/qtbase_it.qm "$folder/translations/"
# Qt finds its plugins and texts beside the program, not where it was built.
printf '[Paths]\r\nPrefix = .\r\n' >"$folder/qt.conf"

# Every DLL that the program and its plugins import, and those they import in
# turn, from the kit and the compiler's runtime; the rest are Windows' own.
gcc_runtime=$(dirname "$($mingw-g++-posix -print-file-name=libstdc++-6.dll)")
dll_dirs=("$kit/bin" "$gcc_runtime" "/usr/$mingw/lib" "/usr/$mingw/bin")
find_dll() # NAME: the DLL's path in dll_dirs, or nothing
{
    local dir
    for dir in "${dll_dirs[@]}"; do
        local found
        found=$(find "$dir" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null)
        [ -z "$found" ] || { echo "$found"; return; }
    done
}
pending=("$folder/tombola.exe")
for library in "${program_libraries[@]}"; do pending+=("$folder/$library"); done
while IFS= read -r -d '' plugin; do pending+=("$plugin"); done < <(find "$folder/plugins" -name '*.dll' -print0)
while [ ${#pending[@]} -gt 0 ]; do
    binary=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$folder/$dll" ] && continue
        path=$(find_dll "$dll")
        [ -n "$path" ] || continue
        cp "$path" "$folder/$dll"
        pending+=("$folder/$dll")
    done < <($mingw-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec $mingw-strip --strip-unneeded {} +

# The licences: the program's, Qt's and the compiler runtime's, and where
# their sources can be had.
licence=$root/LICENSE
[ -f "$licence" ] || licence=/usr/share/common-licenses/GPL-3
mkdir -p "$folder/licenze"
cp "$licence" "$folder/licenze/tombola-GPL-3.0-or-later.txt"
cp -r "$kit/licenses/." "$folder/licenze/qt/"
{
    cat "$kit/SOURCES.txt"
    echo "  with the security fixes of that package's debian/patches/cve-* applied,"
    echo "  and built with Debian 12's MinGW-w64 (tools/windows-kit.sh of tombola's sources)."
} >"$folder/licenze/qt/SOURCES.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/licenze/mingw-w64-gcc-runtime.txt" 2>/dev/null ||
    cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$folder/licenze/mingw-w64-gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licenze/mingw-w64-winpthreads.txt"
sed "s/@VERSION@/$version/g" "$root/packaging/windows/LEGGIMI.txt" | sed 's/$/\r/' >"$folder/LEGGIMI.txt"

# The portable zip, and the installer of the same files.
zip_name=tombola-$version-windows.zip
rm -f "$build/$zip_name"
(cd "$build" && zip -qr -X "$zip_name" "$(basename "$folder")")
# What the installer puts where, and what its uninstaller removes: the same
# files, one by one, then the folders left empty.
lists=$build/nsis
mkdir -p "$lists"
cp "$build/cmake/resources/tombola.ico" "$lists/"
: >"$lists/files.nsh"
: >"$lists/unfiles.nsh"
windows_path() { local path=${1#.}; path=${path#/}; printf '%s' "${path//\//\\}"; }
while IFS= read -r dir; do
    sub=$(windows_path "$dir")
    echo "SetOutPath \"\$INSTDIR${sub:+\\$sub}\"" >>"$lists/files.nsh"
    while IFS= read -r file; do
        echo "File \"$folder/${file#./}\"" >>"$lists/files.nsh"
        echo "Delete \"\$INSTDIR\\$(windows_path "$file")\"" >>"$lists/unfiles.nsh"
    done < <(cd "$folder" && find "$dir" -mindepth 1 -maxdepth 1 -type f | LC_ALL=C sort)
done < <(cd "$folder" && find . -type d | LC_ALL=C sort)
while IFS= read -r dir; do
    echo "RMDir \"\$INSTDIR\\$(windows_path "$dir")\"" >>"$lists/unfiles.nsh"
done < <(cd "$folder" && find . -mindepth 1 -type d | LC_ALL=C sort -r)
makensis -V2 -NOCD -DVERSION="$version" -DSOURCE="$folder" -DLISTS="$lists" -DOUTFILE="$build/tombola-$version-setup.exe" \
    "$root/packaging/windows/tombola.nsi" >"$build/nsis.log" 2>&1 ||
    { cat "$build/nsis.log" >&2; die "makensis failed"; }

say "folder $folder ($(du -sh "$folder" | cut -f1)), $zip_name ($(du -h "$build/$zip_name" | cut -f1))," \
    "tombola-$version-setup.exe ($(du -h "$build/tombola-$version-setup.exe" | cut -f1))"
