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

# The compile commands without the precompiled headers (TOMBOLA_PCH): g++'s
# are no use to clang, and each source is checked as it is written, its
# own includes alone, so that a header it forgets to include is found.
database=$(mktemp -d "${TMPDIR:-/tmp}/check-tidy.XXXXXX")
trap 'rm -rf "$database"' EXIT
python3 - "$build/compile_commands.json" "$database/compile_commands.json" <<'PY'
import json, shlex, sys
source, target = sys.argv[1:]
entries = json.load(open(source))
for entry in entries:
    words = entry.pop("arguments", None) or shlex.split(entry.pop("command"))
    kept = []
    i = 0
    while i < len(words):
        word = words[i]
        if word == "-Winvalid-pch":
            i += 1
        elif word == "-include" and i + 1 < len(words) and words[i + 1].endswith("cmake_pch.hxx"):
            i += 2
        elif word == "-Xclang" and i + 3 < len(words) and words[i + 1] in ("-include-pch", "-include") \
                and words[i + 3].endswith(("cmake_pch.hxx", ".pch")):
            i += 4
        else:
            kept.append(word)
            i += 1
    entry["arguments"] = kept
json.dump(entries, open(target, "w"), indent=1)
PY

# The project's own sources: not those of the build trees or of moc.
mapfile -t files < <(python3 - "$database/compile_commands.json" "$PWD" tools/tidy-pending.txt <<'PY'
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
  | xargs -r -P "$jobs" -n 4 clang-tidy -p "$database" --quiet 2> >(grep -Ev 'warnings? generated\.$' >&2) \
  || { echo "check-tidy: clang-tidy found problems (above)" >&2; exit 1; }
