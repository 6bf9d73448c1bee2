#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package and the binary package from it
# (tools/make-deb.sh: dpkg-buildpackage on a git archive of the tree) and
# checks them as a distribution would:
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION
# lintian at --pedantic with no tag at all on the source and binary packages
# (debian/*lintian-overrides explain the few overridden), a second build in
# the same folder byte for byte the same, the desktop entries, the AppStream
# description, the manual pages in both languages without a groff warning,
# the copyright file, no path of the build machine and no example.org
# address inside; then, run as root, the package installed with apt, the
# program started from it on a display of its own as every desktop entry
# starts it, and the package purged, leaving none of its files. Exits 77
# (skipped) where a tool is missing; tools/install-deps.sh installs them.
set -euo pipefail
source=$(cd "${1:?usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION}" && pwd)
build=${2:?usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION}
version=${3:?usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION}

for tool in git dpkg-buildpackage dh dpkg-deb lintian desktop-file-validate appstreamcli lexgrog man groff \
    Xvfb xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 \
    || { echo "SKIP: $source is not a git checkout, which tools/make-deb.sh builds from"; exit 77; }

mkdir -p "$build"
build=$(cd "$build" && pwd)
arch=$(dpkg --print-architecture)
TOMBOLA=/usr/games/tombola
# The work folder inside the build folder, out of the way of whatever tidies /tmp.
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR"
. "$source/tests/e2e/lib.sh"

# make_deb LOG: builds the packages into the build folder.
make_deb()
{
    "$source/tools/make-deb.sh" --no-deps "$build" >"$1" 2>&1 || { cat "$1"; fail "the package was not built"; }
    [ -s "$1" ] || fail "the package build left no log in $1"
    ! grep -A3 'warning:' "$1" || fail "the package build has warnings"
}

# Both builds take the tree as it is now, whatever changes meanwhile.
TREE=$(git -C "$source" stash create)
export TREE=${TREE:-$(git -C "$source" rev-parse HEAD)}
log "building the packages of $TREE in $build"
started=$(date +%s)
make_deb "$E2E_WORK/make-deb.log"
log "built in $(($(date +%s) - started)) s"
deb="$build/tombola_${version}_$arch.deb"
[ -f "$deb" ] || fail "no package tombola_${version}_$arch.deb in $build: $(ls "$build")"
dsc="$build/tombola_$version.dsc"
[ -f "$dsc" ] || fail "no source package tombola_$version.dsc"

# The same sources built again in the same folder give the same bytes.
mkdir -p "$E2E_WORK/first"
cp "$build"/*.deb "$E2E_WORK/first/"
log "building them again"
make_deb "$E2E_WORK/make-deb-again.log"
for first in "$E2E_WORK"/first/*.deb; do
    cmp "$first" "$build/$(basename "$first")" || fail "two builds gave different $(basename "$first")"
done
log "two builds gave the same $(cd "$E2E_WORK/first" && echo *.deb)"

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "Package" tombola "$(field Package)"
expect_eq "Version" "$version" "$(field Version)"
expect_eq "Section" games "$(field Section)"
for dependency in libqt6widgets6 libqt6printsupport6 libstdc++6 fonts-liberation2 fonts-dejavu-core \
    fonts-comic-neue qt6-translations-l10n; do
    field Depends | grep -qw -- "$dependency" || fail "Depends lacks $dependency: $(field Depends)"
done
for recommended in speech-dispatcher speech-dispatcher-espeak-ng qt6-speech-speechd-plugin; do
    field Recommends | grep -qw -- "$recommended" || fail "Recommends lacks $recommended"
done
log "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(field Installed-Size) KiB"

# Lintian as the archive runs it, every tag shown, on the source and the
# binary packages; any tag that is not overridden fails.
lintian --fail-on error,warning,info,pedantic --display-info --pedantic "$build/tombola_${version}_$arch.changes" \
    >"$E2E_WORK/lintian.log" 2>&1 || { cat "$E2E_WORK/lintian.log"; fail "lintian reports tags"; }
grep -v 'running with root privileges' "$E2E_WORK/lintian.log" || true

root="$E2E_WORK/root"
dpkg-deb -x "$deb" "$root"

# The program's own libraries, which it loads by name when it first prints,
# the board's voice gets ready or the host turns the players' phones on, in
# a folder of the program's own: no public library, no run path (the
# program names the folder).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
private=usr/lib/$multiarch/tombola
for library in libtombola_print.so libtombola_voice.so libtombola_phoneserver.so; do
    [ -f "$root/$private/$library" ] || fail "no $private/$library"
done
if find "$root" -name 'libtombola_*' ! -path "$root/$private/*" | grep .; then
    fail "libraries of the program outside $private"
fi
for binary in "$root/$TOMBOLA" "$root/$private"/*.so; do
    ! readelf -d "$binary" | grep -E 'RPATH|RUNPATH' || fail "$binary carries a run path"
done
# What those libraries bring is not the program's to load at start.
needed=$(readelf -d "$root/$TOMBOLA" | grep NEEDED)
for library in libQt6PrintSupport libcups libQt6TextToSpeech libQt6Network libQt6HttpServer libQt6WebSockets \
    libqrencode; do
    ! grep -q "\[$library\.so" <<<"$needed" || fail "the program needs $library at start"
done

# Every desktop entry of the sources is installed, valid, and starts a
# program of the package; every size of its icon is there.
shopt -s nullglob
entries=("$source"/resources/*.desktop)
[ ${#entries[@]} -gt 0 ] || fail "no desktop entry in resources/"
for entry in "${entries[@]}"; do
    installed="$root/usr/share/applications/$(basename "$entry")"
    [ -f "$installed" ] || fail "$(basename "$entry") is not in the package"
    desktop-file-validate "$installed" || fail "$(basename "$entry") is not valid"
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$installed" | head -n 1)
    [ -x "$root/usr/games/$program" ] || fail "$(basename "$entry") starts $program, which the package lacks"
    icon=$(sed -n 's/^Icon=//p' "$installed")
    for size in 16 22 24 32 48 64 128 256; do
        [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}x${size} icon $icon"
    done
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
done

# The AppStream description: valid, naming installed desktop entries, its
# licence, this version among its releases.
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -eq 1 ] || fail "expected one metainfo file, found ${#metainfos[@]}"
metainfo=${metainfos[0]}
appstreamcli validate --no-net --pedantic "$metainfo" || fail "the metainfo file is not valid"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
expect_eq "metainfo file name" "$id.metainfo.xml" "$(basename "$metainfo")"
while read -r launchable; do
    [ -f "$root/usr/share/applications/$launchable" ] || fail "the metainfo launches $launchable, not installed"
done < <(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo names no licence"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# No example.org address in what describes the package (the windows and
# the cards show the product's address, which stays).
if grep -l 'example\.org' "$metainfo" "$root"/usr/share/applications/*.desktop "$root/usr/share/doc/tombola/copyright"; then
    fail "the files above give an example.org address"
fi
if dpkg-deb -f "$deb" | grep 'example\.org'; then
    fail "the package's control fields give an example.org address"
fi

# The manual pages, English and Italian: their whatis lines, the options,
# no warning of groff or man.
for page in man6/tombola.6.gz it/man6/tombola.6.gz; do
    file="$root/usr/share/man/$page"
    [ -f "$file" ] || fail "no manual page $page"
    lexgrog "$file" | grep -q '"tombola - ' || fail "$page has no whatis line: $(lexgrog "$file")"
    for option in --tabellone --help --version; do
        MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q -- "$option" || fail "$page does not name $option"
    done
    warnings=$(zcat "$file" | LC_ALL=C.UTF-8 groff -ww -K utf8 -man -Tutf8 -z 2>&1)
    [ -z "$warnings" ] || fail "$page has groff warnings: $warnings"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page has warnings: $warnings"
done
zcat "$root/usr/share/man/man6/tombola.6.gz" | grep -q '^\.SH DESCRIPTION' || fail "man6 is not the English page"
zcat "$root/usr/share/man/it/man6/tombola.6.gz" | grep -q '^\.SH DESCRIZIONE' || fail "it/man6 is not the Italian page"

# The copyright file in Debian's machine-readable format, under the GPL,
# version 3 or later; the changelog at this version.
doc="$root/usr/share/doc/tombola"
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "the copyright file does not name GPL-3+"
grep -q '/usr/share/common-licenses/GPL-3' "$doc/copyright" || fail "the copyright file does not point at GPL-3"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^tombola ($version) " || fail "the changelog does not begin at $version"

# Nothing in the package points back at the machine that built it.
if grep -rlaF -e "$source" -e "$build" "$root"; then
    fail "the files above hold a path of the build machine"
fi

# Installing, starting and purging changes the system: only as root, one
# test at a time on the machine, and never over a tombola already installed.
if [ "$(id -u)" -ne 0 ]; then
    log "not root: the package is not installed"
    log "passed"
    exit 0
fi
exec 8>/run/lock/tombola-package-test.lock
flock 8
if dpkg-query -W -f='${Status}' tombola 2>/dev/null | grep -q 'installed'; then
    log "tombola is installed already: the package is not installed over it"
    log "passed"
    exit 0
fi
export DEBIAN_FRONTEND=noninteractive
at_exit "apt-get purge -y -qq -o DPkg::Lock::Timeout=600 tombola >/dev/null 2>&1"
apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "$deb" >"$E2E_WORK/apt-install.log" 2>&1 \
    || { cat "$E2E_WORK/apt-install.log"; fail "apt could not install the package"; }
mapfile -t owned < <(dpkg-query -L tombola | while read -r path; do [ -d "$path" ] || echo "$path"; done)
[ ${#owned[@]} -gt 10 ] || fail "the package owns only ${#owned[@]} files"
missing=$(ldd "$TOMBOLA" | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"

# The program as installed, on a display of its own, its data and settings
# in the work folder. The plain command comes up on the start-up window,
# which Enter closes; every other command of the desktop entries and their
# actions opens a window too. Each window's class is the StartupWMClass of
# the entry that starts it, where it names one.
export XDG_DATA_HOME="$E2E_WORK/data" XDG_CONFIG_HOME="$E2E_WORK/config"
# The board's voice must not spawn a speech-dispatcher that outlives the test.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
start_display
commands=$(sed -n 's/^Exec=//p' /usr/share/applications/tombola*.desktop | sed 's/ *%[a-zA-Z]//g' | sort -u)
grep -qx tombola <<<"$commands" || fail "no desktop entry starts plain tombola"
while read -r program arguments; do
    # shellcheck disable=SC2086 # the arguments of the entry, split as the desktop would
    start_app $arguments
    window=$(wait_app_window)
    entry=$(grep -lx "Exec=$program${arguments:+ $arguments}" /usr/share/applications/tombola*.desktop | head -n 1)
    class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    if [ -n "$class" ]; then
        expect_eq "WM_CLASS of \"$program $arguments\"" "WM_CLASS(STRING) = \"$class\", \"$class\"" \
            "$(xprop -id "$window" WM_CLASS)"
    fi
    if [ -z "$arguments" ]; then
        expect_eq "start-up window name" tombola "$(window_title "$window")"
        window_geometry "$window"
        expect_eq "start-up window size" 488x289 "${WIN_WIDTH}x${WIN_HEIGHT}"
        focus "$window"
        press Return
        wait_app_exit
        expect_eq "exit code" 0 "$APP_RC"
    else
        log "$program $arguments: window \"$(window_title "$window")\""
        # The board's voice gets ready from the installed library.
        if [ "$arguments" = --tabellone ]; then
            # shellcheck disable=SC2016 # eval expands it, each time it runs
            wait_until "$E2E_TIMEOUT" eval 'grep -q "/$private/libtombola_voice.so" "/proc/$APP_PID/maps"' ||
                fail "the board did not load /$private/libtombola_voice.so"
        fi
        kill "$APP_PID"
        wait "$APP_PID" || true
        APP_PID=
    fi
done <<<"$commands"

apt-get purge -y -qq -o DPkg::Lock::Timeout=600 tombola >"$E2E_WORK/apt-purge.log" 2>&1 || { cat "$E2E_WORK/apt-purge.log"; fail "apt could not purge the package"; }
! dpkg-query -W -f='${Status}' tombola 2>/dev/null | grep -q 'installed' || fail "tombola is still installed"
for path in "${owned[@]}"; do
    [ ! -e "$path" ] || fail "the purge left $path"
done
log "installed, started and purged"
log "passed"
