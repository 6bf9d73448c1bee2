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
# and last the house style (tools/check-style.sh).
# The builds are CMakePresets.json's workflows of those names.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit the parallel jobs
# (default: one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$CMAKE_BUILD_PARALLEL_LEVEL}
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

cmake --workflow --preset plain
tools/check-tidy.sh build
for workflow in sanitize fuzz tsan; do
  cmake --workflow --preset "$workflow"
done
tools/check-style.sh
