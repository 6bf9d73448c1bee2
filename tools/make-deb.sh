#!/usr/bin/env bash
# Builds the Debian source package of tombola and, from it, the binary
# package, as a distribution would (dpkg-buildpackage on debian/):
#   tools/make-deb.sh [--no-deps] [BUILD_DIR]      (BUILD_DIR: build-deb)
# and prints the binary package's path; install it with
#   sudo apt install ./build-deb/tombola_*.deb
# The sources are what git tracks, uncommitted changes included (a new file
# counts once it is added), unpacked from "git archive" into
# BUILD_DIR/src/tombola-VERSION; every file there gets the time of the
# latest changelog entry, so that two builds in the same folder give the
# same bytes. BUILD_DIR then holds the source package (.dsc, .tar.xz), the
# binary packages and their .buildinfo and .changes. --no-deps leaves out
# tools/install-deps.sh. JOBS sets the parallel build jobs (default: all
# cores); TREE names the commit or tree to build instead of the checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
install_deps=1
if [ "${1:-}" = --no-deps ]; then
    install_deps=0
    shift
fi
build=${1:-$root/build-deb}
[ "$install_deps" = 0 ] || "$root/tools/install-deps.sh"
mkdir -p "$build"
build=$(cd "$build" && pwd)

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH

# The tree as git has it, with the changes not yet committed.
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "make-deb: $root is not a git checkout; in an unpacked source package run" \
        "dpkg-buildpackage -us -uc there" >&2
    exit 1
fi
tree=${TREE:-$(git -C "$root" stash create)}
tree=${tree:-HEAD}
src="$build/src/tombola-$version"
rm -rf "$build/src"
mkdir -p "$build/src"
git -C "$root" archive --format=tar --prefix="tombola-$version/" "$tree" | tar -x -C "$build/src"
find "$src" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

(cd "$src" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc)

rm -f "$build"/tombola*_"$version"*
for file in "$build"/src/tombola*_"$version"*; do
    mv "$file" "$build/"
done
ls "$build"/tombola_"$version"_*.deb
