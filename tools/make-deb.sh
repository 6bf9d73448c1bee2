#!/usr/bin/env bash
# Builds the Debian package of tombola from a Release build:
#   tools/make-deb.sh [--no-deps] [BUILD_DIR]      (BUILD_DIR: build-deb)
# and prints its path; install it with
#   sudo apt install ./build-deb/tombola_*.deb
# --no-deps leaves out tools/install-deps.sh. JOBS sets the parallel build
# jobs (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
install_deps=1
if [ "${1:-}" = --no-deps ]; then
    install_deps=0
    shift
fi
build=${1:-$root/build-deb}
[ "$install_deps" = 0 ] || "$root/tools/install-deps.sh"

# Debian's own flags for packaged programs (hardening: stack protector,
# fortified functions, read-only relocations, immediate binding, PIE). The
# build runs from the source root, so that the file prefix map takes its
# absolute path out of the binary.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Debian keeps the programs of games in /usr/games.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DTOMBOLA_TESTS=OFF -DTOMBOLA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j"${JOBS:-$(nproc)}"
rm -f "$build"/tombola_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/tombola_*.deb
