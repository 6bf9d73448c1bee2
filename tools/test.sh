#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain
# build (build/, g++), once under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, clang), then the fuzzing of the readers in that build, then
# the house style (tools/check-style.sh), and last that the tests left the
# system's CUPS set-up as they found it (tools/cups-system-state.sh).
# The builds are CMakePresets.json's workflows "plain", "sanitize" and "fuzz".
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit the parallel jobs
# (default: one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$CMAKE_BUILD_PARALLEL_LEVEL}
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

cups_state=$(mktemp "${TMPDIR:-/tmp}/tombola-cups-state.XXXXXX")
trap 'rm -f "$cups_state"' EXIT
tools/cups-system-state.sh save "$cups_state"
for workflow in plain sanitize fuzz; do
  cmake --workflow --preset "$workflow"
done
tools/check-style.sh
tools/cups-system-state.sh check "$cups_state"
