#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the kit that the Windows build of tombola is built against: Qt 6.4.2
# for 64-bit Windows (MinGW-w64, shared libraries), cross-built from Debian's
# own qt6-base source and from Qt's qtspeech source, and prints the kit's
# folder on standard output (everything else goes to standard error):
#
#   kit=$(tools/windows-kit.sh [QTSPEECH_TARBALL])
#
# QTSPEECH_TARBALL defaults to ../shared/third_party/ beside the project's
# folder (in a git worktree, beside the main checkout); its SHA-256 is checked. The qt6-base source is fetched with apt from
# the archive this machine already installs from, through a source list of
# the kit's own (copied at run time from the system's), so that no system
# configuration is touched; apt checks every file against the signed index.
#
# The kit lives in a cache folder, TOMBOLA_WINDOWS_KIT_CACHE (default
# /var/cache/tombola-windows-kit when that can be written, else
# ~/.cache/tombola-windows-kit), under a name made from a hash of everything
# that goes into it: this script, the source versions and checksums, the
# compilers' and the host Qt's versions. A kit that is already there is used
# as it is; another run waiting on the same kit waits for it (a lock).
# JOBS sets the parallel compile jobs (default: one a processor this process
# may use, which taskset limits).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
script=$root/tools/$(basename "$0")

qt_version=6.4.2
qtspeech_sha256=87f17a5a3ff4f1814a7014264cfb5600e1f5f9c6eecb265a80d176edba28d3ef
mingw=x86_64-w64-mingw32

say() { echo "windows-kit: $*" >&2; }
die() { say "$*"; exit 1; }

# Beside the project's folder, or, in a git worktree, beside the main checkout.
qtspeech_name=qtspeech-everywhere-src-$qt_version.tar.xz
qtspeech=${1:-$root/../shared/third_party/$qtspeech_name}
if [ $# -eq 0 ] && [ ! -f "$qtspeech" ]; then
    common=$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
    [ -z "$common" ] || qtspeech=$(dirname "$(dirname "$common")")/shared/third_party/$qtspeech_name
fi
[ -f "$qtspeech" ] || die "no qtspeech source at $qtspeech (give its path as the argument)"
qtspeech=$(cd "$(dirname "$qtspeech")" && pwd)/$(basename "$qtspeech")

"$root/tools/install-deps.sh" >&2

# The host's Qt is the kit's host tools (moc, rcc, uic): the Windows Qt is
# built from the very source version the host's was.
qtbase_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
case $qtbase_source_version in
    "$qt_version"+*) ;;
    *) die "the host's Qt is $qtbase_source_version, not $qt_version" ;;
esac
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)
declarative_version=$(dpkg-query -W -f='${Version}' qt6-declarative-dev)

key=$( {
    sha256sum <"$script"
    echo "$qtbase_source_version $qtspeech_sha256 $compiler_version $declarative_version"
} | sha256sum | cut -c1-16)

if [ -n "${TOMBOLA_WINDOWS_KIT_CACHE:-}" ]; then
    cache=$TOMBOLA_WINDOWS_KIT_CACHE
elif mkdir -p /var/cache/tombola-windows-kit 2>/dev/null && [ -w /var/cache/tombola-windows-kit ]; then
    cache=/var/cache/tombola-windows-kit
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/tombola-windows-kit
fi
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
kit=$cache/qt-$qt_version-mingw64-$key
stamp=$kit/.tombola-kit-complete

if [ -f "$stamp" ]; then
    echo "$kit"
    exit 0
fi

# One builder at a time; whoever waited finds the kit made.
exec 9>"$cache/.lock"
flock 9
if [ -f "$stamp" ]; then
    echo "$kit"
    exit 0
fi

jobs=${JOBS:-$(nproc)}
work=$cache/build-$key
# What an interrupted or older run left: build folders and unfinished kits.
# Finished kits of other keys stay, for checkouts of other versions.
for old in "$cache"/build-* "$cache"/qt-*; do
    [ -e "$old" ] || continue
    [ -f "$old/.tombola-kit-complete" ] || rm -rf "$old"
done
mkdir -p "$work"
say "making the kit in $kit ($jobs jobs; build folder $work)"
started=$SECONDS
log=$work/log
step() # NAME COMMAND...: runs COMMAND with its output in the log, shown on failure
{
    local name=$1
    shift
    local begun=$SECONDS
    say "$name"
    if ! "$@" >>"$log" 2>&1; then
        tail -n 60 "$log" >&2
        die "failed: $name (whole log: $log)"
    fi
    say "$name: $((SECONDS - begun)) s"
}

# --- Sources --------------------------------------------------------------

apt_dir=$work/apt
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
[ -f /etc/apt/sources.list.d/debian.sources ] || die "no /etc/apt/sources.list.d/debian.sources to take the archive from"
sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sources/debian-src.sources"
apt_private=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt_dir/sources"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
step "source index" apt-get "${apt_private[@]}" update
# apt checks each downloaded file against the signed index; dpkg-source then
# checks them against the .dsc as it unpacks.
(cd "$work" && step "qt6-base $qtbase_source_version source" \
    apt-get "${apt_private[@]}" source --download-only "qt6-base=$qtbase_source_version")
qtbase_dsc=$(ls "$work"/qt6-base_*.dsc)
step "unpacking qt6-base" dpkg-source --skip-patches -x "$qtbase_dsc" "$work/qtbase"

# Debian's security fixes; its packaging patches are for its own build.
while read -r patch _; do
    case $patch in cve* | CVE*) ;; *) continue ;; esac
    step "patch $patch" patch -d "$work/qtbase" -p1 -N -i "debian/patches/$patch"
done <"$work/qtbase/debian/patches/series"

echo "$qtspeech_sha256  $qtspeech" | sha256sum -c --quiet >&2 || die "$qtspeech: wrong SHA-256"
step "unpacking qtspeech" tar -C "$work" -xf "$qtspeech"
qtspeech_src=$(ls -d "$work"/qtspeech-everywhere-src-*)

# --- The compilers ----------------------------------------------------------

# The compiler's runtime stays in its DLLs (libstdc++-6, libgcc_s_seh-1,
# libwinpthread-1), shared by Qt and the program: one C++ library a process.
toolchain=$kit/mingw-w64-kit.cmake
mkdir -p "$kit"
cat >"$toolchain" <<EOF
# 64-bit Windows with Debian's MinGW-w64 (posix threads), as the kit was built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $mingw-gcc-posix)
set(CMAKE_CXX_COMPILER $mingw-g++-posix)
set(CMAKE_RC_COMPILER $mingw-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$mingw)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# --- qtbase ---------------------------------------------------------------

# Core, Gui, Widgets, PrintSupport, Network (local sockets; no TLS), Test, the
# windows and offscreen platforms, the Windows styles, and the GIF, ICO and
# JPEG readers; everything the program does not use is left out. The dfsg
# source has no 3rdparty/wintab (hence no tablet events); OpenGL goes out
# both as a feature and as an input, or the Windows platform plugin breaks.
step "qtbase configure" cmake -S "$work/qtbase" -B "$work/qtbase-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$kit" -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_network=ON -DFEATURE_localserver=ON \
    -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF \
    -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON \
    -DFEATURE_vulkan=OFF -DFEATURE_glib=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_gif=ON -DFEATURE_ico=ON -DFEATURE_jpeg=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
step "qtbase build" cmake --build "$work/qtbase-build" -j"$jobs"
step "qtbase install" cmake --install "$work/qtbase-build"

# --- qtspeech -------------------------------------------------------------

# qtspeech's build asks for the header-only QmlIntegration module of
# qtdeclarative, which has no Windows build here: its headers and CMake
# package come from the host's qt6-declarative-dev, pointed at the kit.
host_cmake=/usr/lib/x86_64-linux-gnu/cmake/Qt6QmlIntegration
mkdir -p "$kit/include" "$kit/lib/cmake/Qt6QmlIntegration"
cp -r /usr/include/x86_64-linux-gnu/qt6/QtQmlIntegration "$kit/include/"
cp "$host_cmake"/*.cmake "$kit/lib/cmake/Qt6QmlIntegration/"
sed -i 's|${_IMPORT_PREFIX}/include/x86_64-linux-gnu/qt6|${CMAKE_CURRENT_LIST_DIR}/../../../include|g' \
    "$kit/lib/cmake/Qt6QmlIntegration/Qt6QmlIntegrationTargets.cmake"

step "qtspeech configure" "$kit/bin/qt-configure-module" "$qtspeech_src" -- -G Ninja \
    -B "$work/qtspeech-build" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
step "qtspeech build" cmake --build "$work/qtspeech-build" -j"$jobs"
step "qtspeech install" cmake --install "$work/qtspeech-build"
[ -f "$kit/plugins/texttospeech/qtexttospeech_sapi.dll" ] || die "qtspeech built no sapi engine"

# Where the sources of the kit came from, for the licence notes shipped with
# the program.
{
    echo "Qt $qt_version for Windows, built from:"
    echo "  Debian source package qt6-base $qtbase_source_version ($(basename "$qtbase_dsc"))"
    echo "  qtspeech-everywhere-src-$qt_version.tar.xz (SHA-256 $qtspeech_sha256)"
} >"$kit/SOURCES.txt"
mkdir -p "$kit/licenses/qtbase" "$kit/licenses/qtspeech"
for module in qtbase:"$work/qtbase" qtspeech:"$qtspeech_src"; do
    from=${module#*:}
    [ -d "$from/LICENSES" ] && cp -r "$from/LICENSES/." "$kit/licenses/${module%%:*}/"
    find "$from" -maxdepth 1 -name 'LICENSE*' -type f -exec cp {} "$kit/licenses/${module%%:*}/" \;
done
cp "$work/qtbase/debian/copyright" "$kit/licenses/qtbase/debian-copyright"

touch "$stamp"
rm -rf "$work"
say "kit made in $((SECONDS - started)) s: $kit ($(du -sh "$kit" | cut -f1))"
echo "$kit"
