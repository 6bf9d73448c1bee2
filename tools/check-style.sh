#!/usr/bin/env bash
# Checks the house style and changes nothing: no file with the markers a
# merge leaves around a conflict, the C++ files against .clang-format, the
# shell scripts with shellcheck (.shellcheckrc), and with TOMBOLA_CHECK_SPDX=1
# the licence line of every source (tools/check-spdx.sh). Prints what is off
# and exits 1 when anything is.
#   tools/check-style.sh           every file git tracks
#   tools/check-style.sh FILE...   only these files
# Run "clang-format -i FILE" to put a C++ file right.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files)
fi

cpp=()
scripts=()
for file in "${files[@]}"; do
  case "$file" in
    *.cpp | *.h) cpp+=("$file") ;;
    *.sh | .ci/run) scripts+=("$file") ;;
  esac
done

status=0
# A conflict's markers start a line: seven '<', '|' or '>' and a blank, or
# seven '=' alone (a reStructuredText rule of '=' is longer). Binary files
# are passed over.
if [ ${#files[@]} -gt 0 ] \
    && grep -HnIE '^(<{7}|\|{7}|>{7})( |$)|^={7}$' -- "${files[@]}" >&2; then
  echo "check-style: merge conflict markers (above) are committed" >&2
  status=1
fi
if [ ${#cpp[@]} -gt 0 ] && ! clang-format --dry-run --Werror "${cpp[@]}"; then
  echo "check-style: C++ files differ from .clang-format" >&2
  status=1
fi
if [ ${#scripts[@]} -gt 0 ] && ! shellcheck "${scripts[@]}"; then
  echo "check-style: shellcheck found problems" >&2
  status=1
fi
if [ "${TOMBOLA_CHECK_SPDX:-0}" = 1 ] && ! tools/check-spdx.sh "${files[@]}"; then
  echo "check-style: sources without their licence line (tools/check-spdx.sh --add writes it)" >&2
  status=1
fi
exit "$status"
