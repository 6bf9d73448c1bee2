#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, each build for what
# it shows:
#   plain     build/, g++: every test, the package, the Windows cross build
#             and the package's build of its own among them;
#   (tidy)    clang-tidy over the files it checks cleanly (tools/check-tidy.sh),
#             with the plain build's compile commands;
#   sanitize  build-asan/, clang, AddressSanitizer and UndefinedBehaviorSanitizer:
#             the unit tests, and the end-to-end tests that exercise memory;
#   fuzz      the readers' libFuzzer targets in that build;
#   tsan      build-tsan/, clang, ThreadSanitizer: only the tests labelled
#             "threads" and what they need;
# then the house style (tools/check-style.sh), and last that the tests left
# the system's CUPS set-up as they found it (tools/cups-system-state.sh).
# The builds are CMakePresets.json's workflows of those names.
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
cmake --workflow --preset plain
tools/check-tidy.sh build
for workflow in sanitize fuzz tsan; do
  cmake --workflow --preset "$workflow"
done
tools/check-style.sh
tools/cups-system-state.sh check "$cups_state"
