#!/usr/bin/env bash
# Builds the Debian package and checks it as a distribution would:
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION
# lintian with no error and no warning, the desktop entries, the AppStream
# description, the manual page, the documentation files, no path of the
# build machine inside, and the program started from the unpacked package
# to its start-up window. Exits 77 (skipped) where a tool is missing;
# tools/install-deps.sh installs them.
set -euo pipefail
source=$(cd "${1:?usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION}" && pwd)
build=${2:?usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION}
version=${3:?usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION}

for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags lintian desktop-file-validate appstreamcli lexgrog man \
    Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

mkdir -p "$build"
build=$(cd "$build" && pwd)
# Put back a build folder that an interrupted run left hidden (see below).
[ -d "$build.hidden" ] && [ ! -e "$build/CMakeCache.txt" ] && rm -rf "$build" && mv "$build.hidden" "$build"

root="$build-root"
TOMBOLA="$root/usr/games/tombola"
. "$source/tests/e2e/lib.sh"

log "building the package in $build"
"$source/tools/make-deb.sh" --no-deps "$build" >"$E2E_WORK/make-deb.log" 2>&1 \
    || { cat "$E2E_WORK/make-deb.log"; fail "the package was not built"; }
! grep -A3 'warning:' "$E2E_WORK/make-deb.log" || fail "the package build has warnings"
debs=("$build"/tombola_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found ${debs[*]}"
deb=${debs[0]}
expect_eq "package file" "tombola_${version}_$(dpkg --print-architecture).deb" "$(basename "$deb")"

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

# Lintian as the archive runs it, with the informational tags shown; any
# error or warning fails.
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$E2E_WORK/lintian.log" 2>&1 \
    || { cat "$E2E_WORK/lintian.log"; fail "lintian reports errors or warnings"; }
grep -v 'running with root privileges' "$E2E_WORK/lintian.log" || true

rm -rf "$root"
dpkg-deb -x "$deb" "$root"
at_exit "rm -rf '$root'"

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
    for size in 16 64 256; do
        [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}x${size} icon $icon"
    done
done

# The AppStream description: valid, naming an installed desktop entry, one
# screenshot for every picture in docs/, this version among its releases.
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -eq 1 ] || fail "expected one metainfo file, found ${#metainfos[@]}"
metainfo=${metainfos[0]}
appstreamcli validate --no-net --pedantic "$metainfo" || fail "the metainfo file is not valid"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
expect_eq "metainfo file name" "$id.metainfo.xml" "$(basename "$metainfo")"
while read -r launchable; do
    [ -f "$root/usr/share/applications/$launchable" ] || fail "the metainfo launches $launchable, not installed"
done < <(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
for picture in "$source"/docs/*.png; do
    grep -q "<image>https://www.example.org/screenshots/$(basename "$picture")</image>" "$metainfo" \
        || fail "the metainfo has no screenshot for docs/$(basename "$picture")"
done
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# The manual page: its whatis line, the board's option, no groff warning.
page="$root/usr/share/man/man6/tombola.6.gz"
[ -f "$page" ] || fail "no manual page"
lexgrog "$page" | grep -q '"tombola - ' || fail "the manual page has no whatis line: $(lexgrog "$page")"
MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q -- '--tabellone' || fail "the manual page does not name --tabellone"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"

# The copyright file in Debian's machine-readable format, and the changelog
# at this version.
doc="$root/usr/share/doc/tombola"
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not machine-readable"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^tombola ($version) " || fail "the changelog does not begin at $version"

# Nothing in the package points back at the machine that built it.
if grep -rlaF -e "$source" -e "$build" "$root"; then
    fail "the files above hold a path of the build machine"
fi

# The program from the unpacked package, its build folder out of the way so
# that nothing of it can be found, on a display of its own, its data and
# settings in the work folder. The plain command comes up on the start-up
# window, which Enter closes; every other command of the desktop entries and
# their actions opens a window too.
missing=$(ldd "$TOMBOLA" | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
mv "$build" "$build.hidden"
at_exit "mv '$build.hidden' '$build'"
export XDG_DATA_HOME="$E2E_WORK/data" XDG_CONFIG_HOME="$E2E_WORK/config"
# The board's voice must not spawn a speech-dispatcher that outlives the test.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
start_display
commands=$(sed -n 's/^Exec=//p' "$root"/usr/share/applications/*.desktop | sed 's/ *%[a-zA-Z]//g' | sort -u)
grep -qx tombola <<<"$commands" || fail "no desktop entry starts plain tombola"
while read -r program arguments; do
    # shellcheck disable=SC2086 # the arguments of the entry, split as the desktop would
    start_app $arguments
    window=$(wait_app_window)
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
        kill "$APP_PID"
        wait "$APP_PID" || true
        APP_PID=
    fi
done <<<"$commands"
log "passed"
