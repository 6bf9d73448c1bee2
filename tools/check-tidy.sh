#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (.clang-tidy) with the compile commands of the plain build
# over every C++ source of the project that build compiles, but for those
# listed in tools/tidy-pending.txt, not yet clean; exits 1 on any finding.
# Headers are checked through the sources that include them. A pending file
# is taken off the list once it passes; none is put on it to pass.
#   tools/check-tidy.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
[ -f "$build/compile_commands.json" ] || {
  echo "check-tidy: no $build/compile_commands.json; build the plain preset first" >&2
  exit 1
}

# The project's own sources: not those of the build trees or of moc.
mapfile -t files < <(python3 - "$build/compile_commands.json" "$PWD" tools/tidy-pending.txt <<'PY'
import json, os, sys
database, root, pending = sys.argv[1:]
skipped = {line.strip() for line in open(pending) if line.strip() and not line.startswith("#")}
seen = set()
for entry in json.load(open(database)):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    first = path.split(os.sep)[0]
    if path.startswith("..") or first.startswith("build") or "_autogen" in path:
        continue
    if path not in skipped and path not in seen:
        seen.add(path)
        print(path)
PY
)
echo "check-tidy: ${#files[@]} files"
printf '%s\n' "${files[@]}" \
  | xargs -r -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2> >(grep -Ev 'warnings? generated\.$' >&2) \
  || { echo "check-tidy: clang-tidy found problems (above)" >&2; exit 1; }
