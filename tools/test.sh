#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, makes the Qt for Windows of the Windows tests
# when its cache has none (tools/windows-kit.sh), builds, and runs every
# test, each build for what it shows:
#   plain     build/, g++: every test, the package, the Windows cross builds
#             (the core's, and the whole program's against that Qt, with its
#             folder and installer under Wine) and the package's build of its
#             own among them;
#   (tidy)    clang-tidy over the files it checks cleanly (tools/check-tidy.sh),
#             with the plain build's compile commands;
#   sanitize  build-asan/, clang, AddressSanitizer and UndefinedBehaviorSanitizer:
#             the unit tests, and the end-to-end tests that exercise memory;
#   fuzz      the readers' libFuzzer targets in that build;
#   tsan      build-tsan/, clang, ThreadSanitizer: only the tests labelled
#             "threads" and what they need;
# then the house style (tools/check-style.sh), and last that the tests left
# the system's CUPS set-up as they found it (tools/cups-system-state.sh).
# The builds are CMakePresets.json's workflows of those names; each stage's
# time is told on stderr. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# limit the parallel jobs (default: one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."

# timed NAME COMMAND...: runs COMMAND and says on stderr how long it took.
timed()
{
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "test.sh: $name took $((SECONDS - started)) s" >&2
}

timed install-deps tools/install-deps.sh
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$CMAKE_BUILD_PARALLEL_LEVEL}
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

# The Qt for Windows that the plain build's tests of label "windows" build
# the program against: made once into its cache, served from it after.
timed windows-kit env JOBS="$CMAKE_BUILD_PARALLEL_LEVEL" tools/windows-kit.sh >/dev/null

# A scheduler that has never run sets its folders' owners at its first
# start: set now, they are not taken for a test's leftovers.
tools/cups-test-queue.sh settle
cups_state=$(mktemp "${TMPDIR:-/tmp}/tombola-cups-state.XXXXXX")
trap 'rm -f "$cups_state"' EXIT
tools/cups-system-state.sh save "$cups_state"
timed plain cmake --workflow --preset plain
timed clang-tidy tools/check-tidy.sh build
for workflow in sanitize fuzz tsan; do
  timed "$workflow" cmake --workflow --preset "$workflow"
done
timed check-style tools/check-style.sh
tools/cups-system-state.sh check "$cups_state"
