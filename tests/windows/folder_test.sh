#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's Windows folder as a user gets it (the portable zip), checked
# for running on a Windows machine with nothing else installed:
# - the program's own DLLs, which it loads by name when it first prints or
#   the board's voice gets ready, are beside it;
# - every DLL that tombola.exe, its own DLLs, Qt's plugins and those DLLs
#   import is in the folder or is Windows' own (one of Wine's system DLLs,
#   or an API set, api-ms-win-*, which Windows' loader resolves with no
#   file);
# - one C++ library in the process: tombola.exe imports libstdc++-6.dll, the
#   one Qt's DLLs import, rather than carrying a copy of its own;
# - tombola.exe is a GUI program (no console window opens with it) with its
#   icon and its version information among its resources;
# - the licences are there;
# - unpacked into a folder whose name has letters beyond ASCII, with no
#   other DLL reachable (WINEPATH empty), it opens its start-up window under
#   Wine on an Xvfb display.
#   folder_test.sh BUILD_DIR       (the build of windows_program)
set -euo pipefail
build=$(cd "${1:?usage: folder_test.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh"
need_wine
mingw=x86_64-w64-mingw32

zip=$(find "$build" -maxdepth 1 -name 'tombola-*-windows.zip' | head -n 1)
[ -f "$zip" ] || fail "no portable zip in $build"
begin_wine_test folder
system32=$WINEPREFIX/drive_c/windows/system32
# A user's folder: the zip unpacked under a name with letters beyond ASCII.
unpacked="$WORK/Giochi di Natale – Zoë"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
folder=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
# A fault to try on purpose: TOMBOLA_FOLDER_FAULT=NAME.dll leaves NAME.dll out.
[ -z "${TOMBOLA_FOLDER_FAULT:-}" ] || rm -f "$folder/$TOMBOLA_FOLDER_FAULT"

# Every import resolved, in the folder or among Windows' own DLLs.
missing=()
while IFS= read -r -d '' binary; do
    while read -r dll; do
        case ${dll,,} in api-ms-win-* | ext-ms-*) continue ;; esac
        [ -n "$(find "$folder" "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
            missing+=("${binary#"$folder"/} imports $dll")
    done < <($mingw-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
[ ${#missing[@]} -eq 0 ] || fail "DLLs missing from the folder: ${missing[*]}"
echo "# every DLL imported is in the folder or Windows' own"

# The program's own libraries, which it loads by name (no import names
# them), beside it.
for library in tombola_print.dll tombola_voice.dll; do
    [ -f "$folder/$library" ] || fail "no $library beside tombola.exe"
done
imports=$($mingw-objdump -p "$folder/tombola.exe")
grep -q 'DLL Name: libstdc++-6.dll' <<<"$imports" ||
    fail "tombola.exe carries a C++ library of its own beside the one Qt's DLLs import"
grep -Eq '^Subsystem\s+0+2\b' <<<"$imports" || fail "tombola.exe is not a GUI program: $(grep Subsystem <<<"$imports")"
python3 - "$folder/tombola.exe" <<'PYTHON' || fail "tombola.exe lacks its icon or version information"
import sys
data = open(sys.argv[1], "rb").read()
# The version block's keys and values are UTF-16 strings; the icon group is
# resource type 14, whose entries are the icon file's.
for text in ("VS_VERSION_INFO", "FileDescription", "Tombola", "ProductVersion", "1.0"):
    if text.encode("utf-16-le") not in data:
        sys.exit(f"no {text!r}")
if b"\x89PNG" not in data:
    sys.exit("no icon picture")
PYTHON
for licence in tombola-GPL-3.0-or-later.txt qt/SOURCES.txt; do
    [ -s "$folder/licenze/$licence" ] || fail "no licenze/$licence"
done
[ -n "$(find "$folder/licenze/qt" -iname '*LGPL*3*' -print -quit)" ] || fail "no LGPL-3.0 text of Qt's"
echo "# one C++ library, a GUI program with its icon and version, its licences"

# Started from the unpacked folder with nothing else reachable.
(cd "$folder" && exec env -u WINEPATH TOMBOLA_SPEECH=off "$WINE" tombola.exe >"$WORK/app.log" 2>&1) &
APP_PID=$!
wait_until 60 app_window >/dev/null || fail "the program opened no window: $(cat "$WORK/app.log")"
echo "# the start-up window opened from $folder"
echo "passed"
