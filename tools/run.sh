#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts tombola (the plain build of
# CMakePresets.json, in build/).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset plain
cmake --build --preset plain --parallel "$(nproc)" --target tombola
exec build/startup/tombola "$@"
