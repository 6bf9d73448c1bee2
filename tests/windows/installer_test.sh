#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer of the Windows build under Wine, as a user would meet it:
# installed silently (/S) into a fresh prefix, every file of the program's
# folder must be in %LOCALAPPDATA%\Programs\Tombola, byte for byte; the
# Start-menu shortcuts "Tombola" and "Tabellone della tombola" must point at
# the installed tombola.exe (the board's with --tabellone); the installed
# program, started as its shortcut starts it, must open its start-up window
# on an Xvfb display. Then, with a register and a game of the user's in
# %APPDATA%\tombola, the uninstaller (/S) must remove every installed file,
# the folder, the shortcuts and the entry in the list of programs, and leave
# the user's files as they were.
#   installer_test.sh BUILD_DIR     (the build of windows_program)
# Wine enforces no account control, so that installing without
# administrator rights is shown by the installer's settings only
# (RequestExecutionLevel user, a folder and registry keys of the user's).
# A fault to try on purpose: TOMBOLA_INSTALLER_FAULT=shortcut points the
# installed shortcut "Tombola" at a tombolx.exe that is not there before the
# shortcuts are checked.
set -euo pipefail
build=$(cd "${1:?usage: installer_test.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh"
need_wine

folder=$(find "$build" -maxdepth 1 -type d -name 'tombola-*' | head -n 1)
setup=$(find "$build" -maxdepth 1 -name 'tombola-*-setup.exe' | head -n 1)
[ -d "$folder" ] || fail "no program folder in $build"
[ -f "$setup" ] || fail "no installer in $build"
begin_wine_test installer
user_dir=$WINEPREFIX/drive_c/users/$(id -un)
installed=$user_dir/AppData/Local/Programs/Tombola
menu=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
userdata=$user_dir/AppData/Roaming/tombola
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tombola'

"$WINE" "$setup" /S >"$WORK/setup.log" 2>&1 || fail "the installer failed: $(cat "$WORK/setup.log")"
wait_until 60 test -f "$installed/uninstall.exe" || fail "nothing installed in $installed"
(cd "$folder" && find . -type f | LC_ALL=C sort) >"$WORK/files"
while IFS= read -r file; do
    cmp -s "$folder/$file" "$installed/$file" || fail "not installed as built: $file"
done <"$WORK/files"
echo "# $(wc -l <"$WORK/files") files installed in $installed"

case ${TOMBOLA_INSTALLER_FAULT:-} in
'') ;;
shortcut)
    python3 - "$menu/Tombola.lnk" <<'PYTHON'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
for name in ("tombola.exe", "TOMBOLA.EXE"):
    for encoding in ("latin-1", "utf-16-le"):
        data = data.replace(name.encode(encoding), name.replace("a.", "x.").replace("A.", "X.").encode(encoding))
open(path, "wb").write(data)
PYTHON
    ;;
*) fail "TOMBOLA_INSTALLER_FAULT=$TOMBOLA_INSTALLER_FAULT: no such fault (shortcut)" ;;
esac

check_shortcut() # NAME ARGUMENTS
{
    local link="$menu/$1.lnk" target arguments
    [ -f "$link" ] || fail "no shortcut \"$1\" in $menu"
    target=$(python3 "$here/lnk.py" "$link" | sed -n 1p)
    arguments=$(python3 "$here/lnk.py" "$link" | sed -n 2p)
    local unix
    unix=$(WINEDEBUG=-all "$WINE" winepath -u "$target" 2>/dev/null | tr -d '\r\0')
    [ "$(realpath -m "$unix")" = "$(realpath "$installed/tombola.exe")" ] ||
        fail "shortcut \"$1\" points at $target, not the installed tombola.exe"
    [ -f "$unix" ] || fail "shortcut \"$1\" points at $target, which does not exist"
    [ "$arguments" = "$2" ] || fail "shortcut \"$1\" passes \"$arguments\", not \"$2\""
    echo "# shortcut \"$1\": $target $arguments"
}
check_shortcut Tombola ""
check_shortcut "Tabellone della tombola" "--tabellone"
"$WINE" reg query "$uninstall_key" /v UninstallString >"$WORK/reg.log" 2>&1 ||
    fail "no entry in the list of programs: $(cat "$WORK/reg.log")"

# The installed program, started as the shortcut starts it, on a display.
target=$(python3 "$here/lnk.py" "$menu/Tombola.lnk" | sed -n 1p)
(cd "$installed" && exec env TOMBOLA_SPEECH=off "$WINE" "$target" >"$WORK/app.log" 2>&1) &
APP_PID=$!
wait_until 60 app_window >/dev/null || fail "the installed program opened no window: $(cat "$WORK/app.log")"
window=$(app_window)
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "# the installed program's start-up window: $geometry"
shot installed-startup "$window"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=

# The user's own files, which the uninstaller must leave.
mkdir -p "$userdata/registri" "$userdata/partite" "$installed/mia cartella"
echo "registro" >"$userdata/registri/registro-2026-12-24_20-00-00.csv"
echo "partita" >"$userdata/partite/partita.txt"
(cd "$userdata" && find . -type f -exec sha256sum {} + | LC_ALL=C sort) >"$WORK/userdata.before"

"$WINE" "$installed/uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller runs from a copy of itself and returns at once.
gone() { [ ! -e "$1" ]; }
wait_until 60 gone "$installed/uninstall.exe" || fail "the uninstaller left uninstall.exe"
left=$(while IFS= read -r file; do [ ! -e "$installed/$file" ] || echo "$file"; done <"$WORK/files")
[ -z "$left" ] || fail "the uninstaller left installed files: $left"
[ -d "$installed/mia cartella" ] || fail "the uninstaller removed a folder of the user's"
for name in Tombola "Tabellone della tombola"; do
    [ ! -e "$menu/$name.lnk" ] || fail "the uninstaller left the shortcut \"$name\""
done
if "$WINE" reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstaller left the entry in the list of programs"
fi
(cd "$userdata" && find . -type f -exec sha256sum {} + | LC_ALL=C sort) >"$WORK/userdata.after"
diff -u "$WORK/userdata.before" "$WORK/userdata.after" || fail "the uninstaller touched the user's registers or games"
echo "# uninstalled: no installed file left, the user's files kept"
echo "passed"
