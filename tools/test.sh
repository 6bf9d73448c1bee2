#!/usr/bin/env bash
# Installs what is missing, makes the Qt for Windows of the Windows tests
# when its cache has none (tools/windows-kit.sh), builds, and runs every
# test: once in a plain build (build/, g++), once under AddressSanitizer
# and UndefinedBehaviorSanitizer (build-asan/, clang), then the fuzzing of
# the readers in that build, and last the house style (tools/check-style.sh).
# The builds are CMakePresets.json's workflows "plain", "sanitize" and "fuzz".
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit the parallel jobs
# (default: one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$CMAKE_BUILD_PARALLEL_LEVEL}
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

# The Qt for Windows that the plain build's tests of label "windows" build
# the program against: made once into its cache, served from it after.
JOBS=$CMAKE_BUILD_PARALLEL_LEVEL tools/windows-kit.sh >/dev/null

for workflow in plain sanitize fuzz; do
  cmake --workflow --preset "$workflow"
done
tools/check-style.sh
