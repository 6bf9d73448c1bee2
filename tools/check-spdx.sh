#!/usr/bin/env bash
# The licence line of every source file: checks that each carries
#   SPDX-License-Identifier: GPL-3.0-or-later
# in a comment among its first three lines, or with --add writes the line
# into those that lack it (C++: "// ..." as the first line; scripts, CMake,
# Python and debian/rules: "# ..." after a "#!" line, else first).
#   tools/check-spdx.sh [--add] [FILE...]     (no FILE: every file git tracks)
# Prints the files without the line and exits 1 when there are any.
# tools/check-style.sh runs it when TOMBOLA_CHECK_SPDX=1.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly line="SPDX-License-Identifier: GPL-3.0-or-later"
add=0
if [ "${1:-}" = --add ]; then
    add=1
    shift
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files)
fi

# comment FILE: how the file begins a comment, or nothing for a file that
# carries no licence line of its own (pictures, data, texts).
comment()
{
    case "$1" in
        *.cpp | *.h) echo "//" ;;
        *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | .ci/run | debian/rules) echo "#" ;;
    esac
}

status=0
for file in "${files[@]}"; do
    mark=$(comment "$file")
    [ -n "$mark" ] || continue
    if head -n 3 "$file" | grep -qF "$line"; then
        continue
    fi
    if [ "$add" = 0 ]; then
        echo "$file: no \"$line\""
        status=1
        continue
    fi
    tmp=$(mktemp "$file.XXXXXX")
    if head -n 1 "$file" | grep -q '^#!'; then
        { head -n 1 "$file"; echo "$mark $line"; tail -n +2 "$file"; } >"$tmp"
    else
        { echo "$mark $line"; cat "$file"; } >"$tmp"
    fi
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
    echo "$file: line added"
done
exit "$status"
