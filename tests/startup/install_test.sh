#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what desktops look for:
# the program, its desktop entry and its icon at every size.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tombola-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/tombola.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop entry not valid"
# value KEY [FILE [GROUP]]: a key of the entry's main group, or of another.
value()
{
    local file=${2:-$entry} group=${3:-Desktop Entry}
    awk -v key="$1" -v group="[$group]" '
        /^\[/ { inside = ($0 == group); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }' "$file"
}
[ "$(value Name)" = "Tombola" ] || fail "Name is \"$(value Name)\""
value Comment | grep -q 'cartelle della tombola' || fail "Comment is not the Italian one"

program=$(value Exec)
[ -x "$prefix/bin/$program" ] || fail "Exec=$program is not an installed program"

# The board: an entry of its own, and an action of the program's entry.
board="$prefix/share/applications/tombola-tabellone.desktop"
[ -f "$board" ] || fail "no desktop entry for the board"
desktop-file-validate "$board" || fail "board's desktop entry not valid"
[ "$(value Name "$board")" = "Tabellone della tombola" ] || fail "board's Name is \"$(value Name "$board")\""
[ "$(value Exec "$board")" = "$program --tabellone" ] || fail "board's Exec is \"$(value Exec "$board")\""
[ "$(value Actions)" = "tabellone;" ] || fail "the program's entry offers no board action"
[ "$(value Exec "$entry" "Desktop Action tabellone")" = "$program --tabellone" ] || fail "the board action does not open the board"
[ "$(value Name "$entry" "Desktop Action tabellone")" = "Tabellone della tombola" ] || fail "the board action's name"

icon=$(value Icon)
for size in 16 64 256; do
    file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$file" ] || fail "no ${size}x${size} icon"
    [ "$(/usr/bin/identify -format '%wx%h' "$file")" = "${size}x${size}" ] || fail "$file is not ${size}x${size}"
done
echo "installed layout is complete"
