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
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Name)" = "Tombola" ] || fail "Name is \"$(value Name)\""
value Comment | grep -q 'cartelle della tombola' || fail "Comment is not the Italian one"

program=$(value Exec)
[ -x "$prefix/bin/$program" ] || fail "Exec=$program is not an installed program"

icon=$(value Icon)
for size in 16 64 256; do
    file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$file" ] || fail "no ${size}x${size} icon"
    [ "$(/usr/bin/identify -format '%wx%h' "$file")" = "${size}x${size}" ] || fail "$file is not ${size}x${size}"
done
echo "installed layout is complete"
