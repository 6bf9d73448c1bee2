#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a scratch prefix and checks what desktops look for:
# the program and its own libraries, its desktop entries (English, with
# Italian translations), its icon at every size and scalable, its manual
# pages in both languages.
#   install_test.sh BUILD_DIR [PHONES]
# PHONES: ON where the build has the players' phones.
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR [PHONES]}
phones=${2:-OFF}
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
[ "$(value 'Name[it]')" = "Tombola" ] || fail "Name[it] is \"$(value 'Name[it]')\""
value 'Comment[it]' | grep -q 'cartelle della tombola' || fail "Comment[it] is not the Italian one"
value Comment | grep -q 'tombola cards' || fail "Comment is not the English one: $(value Comment)"
# Every text a desktop shows: English, and translated into Italian.
for file in "$entry" "$prefix/share/applications/tombola-tabellone.desktop"; do
    for key in Name GenericName Comment Keywords; do
        [ -n "$(value "$key" "$file")" ] || fail "$(basename "$file") has no $key"
        [ -n "$(value "${key}[it]" "$file")" ] || fail "$(basename "$file") has no ${key}[it]"
    done
    [ "$(value StartupNotify "$file")" = true ] || fail "$(basename "$file") does not ask for startup notification"
done

program=$(value Exec)
[ -x "$prefix/bin/$program" ] || fail "Exec=$program is not an installed program"
# The libraries the program loads when it first prints, the board's voice
# gets ready or the host turns the players' phones on, in the program's own
# folder of libraries, never a public one.
libraries=(libtombola_print.so libtombola_voice.so)
[ "$phones" != ON ] || libraries+=(libtombola_phoneserver.so)
for library in "${libraries[@]}"; do
    [ -n "$(find "$prefix" -path "*/tombola/$library" -print -quit)" ] || fail "no tombola/$library installed"
done

# The board: an entry of its own, and an action of the program's entry.
board="$prefix/share/applications/tombola-tabellone.desktop"
[ -f "$board" ] || fail "no desktop entry for the board"
desktop-file-validate "$board" || fail "board's desktop entry not valid"
[ "$(value 'Name[it]' "$board")" = "Tabellone della tombola" ] || fail "board's Name[it] is \"$(value 'Name[it]' "$board")\""
[ "$(value Name "$board")" = "Tombola Board" ] || fail "board's Name is \"$(value Name "$board")\""
# The board's windows group apart from the cards' (the program sets the
# windows' WM_CLASS to match; e2e_window_class checks it).
[ "$(value StartupWMClass)" = tombola ] || fail "StartupWMClass is \"$(value StartupWMClass)\""
[ "$(value StartupWMClass "$board")" = tombola-tabellone ] || fail "board's StartupWMClass is \"$(value StartupWMClass "$board")\""
[ "$(value Exec "$board")" = "$program --tabellone" ] || fail "board's Exec is \"$(value Exec "$board")\""
[ "$(value Actions)" = "tabellone;" ] || fail "the program's entry offers no board action"
[ "$(value Exec "$entry" "Desktop Action tabellone")" = "$program --tabellone" ] || fail "the board action does not open the board"
[ "$(value 'Name[it]' "$entry" "Desktop Action tabellone")" = "Tabellone della tombola" ] || fail "the board action's name"
[ "$(value Name "$entry" "Desktop Action tabellone")" = "Tombola Board" ] || fail "the board action's English name"

icon=$(value Icon)
for size in 16 22 24 32 48 64 128 256; do
    file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$file" ] || fail "no ${size}x${size} icon"
    [ "$(/usr/bin/identify -format '%wx%h' "$file")" = "${size}x${size}" ] || fail "$file is not ${size}x${size}"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
[ -f "$svg" ] || fail "no scalable icon"
grep -q '<svg width="64" height="64"' "$svg" || fail "the scalable icon is not a 64-pixel SVG"

# The manual pages: English in man6, Italian in it/man6.
for page in man6/tombola.6.gz it/man6/tombola.6.gz; do
    [ -f "$prefix/share/man/$page" ] || fail "no manual page $page"
done
zcat "$prefix/share/man/man6/tombola.6.gz" | grep -q '^\.SH NAME' || fail "man6/tombola.6 is not the English page"
zcat "$prefix/share/man/it/man6/tombola.6.gz" | grep -q '^\.SH NOME' || fail "it/man6/tombola.6 is not the Italian page"
echo "installed layout is complete"
