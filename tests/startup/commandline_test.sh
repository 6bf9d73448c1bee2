#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line with no display at all (no DISPLAY, no
# WAYLAND_DISPLAY, no QT_QPA_PLATFORM): --help and --version answer, a wrong
# argument is refused with the usage, and none of them starts Qt, which
# without a display would abort the program; the program and the board say
# in Italian that there is no screen, and so does a display named that does
# not answer, with exit code 1 and no abort; a platform chosen still starts.
#   commandline_test.sh PROGRAM VERSION
set -euo pipefail
program=${1:?usage: commandline_test.sh PROGRAM VERSION}
version=${2:?usage: commandline_test.sh PROGRAM VERSION}
work=$(mktemp -d "${TMPDIR:-/tmp}/tombola-commandline.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# run ARGUMENT...: runs the program without a display; sets rc, out, err.
run()
{
    rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" >"$work/out" 2>"$work/err" || rc=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for help in --help -h; do
    run "$help"
    [ "$rc" = 0 ] || fail "$help: exit code $rc, stderr: $err"
    [ -z "$err" ] || fail "$help wrote on stderr: $err"
    grep -q '^Uso: tombola ' <<<"$out" || fail "$help: no usage: $out"
    grep -q -- '--tabellone' <<<"$out" || fail "$help does not name --tabellone"
done

run --version
[ "$rc" = 0 ] || fail "--version: exit code $rc, stderr: $err"
[ -z "$err" ] || fail "--version wrote on stderr: $err"
[ "$(head -n 1 <<<"$out")" = "tombola $version" ] || fail "--version's first line: $(head -n 1 <<<"$out")"
grep -q 'GPLv3+' <<<"$out" || fail "--version names no licence: $out"

for wrong in --nonsense --tabelone -x; do
    run --tabellone "$wrong"
    [ "$rc" = 2 ] || fail "$wrong: exit code $rc (2 expected), stderr: $err"
    [ -z "$out" ] || fail "$wrong wrote on stdout: $out"
    [ "$(head -n 1 <<<"$err")" = "tombola: argomento sconosciuto: $wrong" ] || fail "$wrong: $err"
    grep -q '^Uso: tombola ' <<<"$err" || fail "$wrong: no usage on stderr"
done

# No screen: told in Italian, with no abort (134) and nothing of Qt's.
for arguments in "" --tabellone; do
    # shellcheck disable=SC2086 # no argument at all, or one
    run $arguments
    [ "$rc" = 1 ] || fail "[$arguments] without a display: exit code $rc, stderr: $err"
    [ -z "$out" ] || fail "[$arguments] without a display wrote on stdout: $out"
    [ "$(head -n 1 <<<"$err")" = "tombola: nessuno schermo su cui aprire le finestre: né DISPLAY né WAYLAND_DISPLAY sono impostate." ] ||
        fail "[$arguments] without a display said: $err"
    ! grep -qi 'qt\.qpa\|abort' <<<"$err" || fail "[$arguments] without a display: Qt's words: $err"
done
# A display named that does not answer: Qt's reason, then ours.
run -display :7913
[ "$rc" = 1 ] || fail "a display that does not answer: exit code $rc, stderr: $err"
grep -q '^tombola: impossibile aprire le finestre del programma' <<<"$err" ||
    fail "a display that does not answer: $err"

# A platform chosen without a display starts the program, which is still
# running when stopped.
for chosen in "QT_QPA_PLATFORM=offscreen" "-platform offscreen"; do
    rc=0
    if [ "${chosen%%=*}" = QT_QPA_PLATFORM ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY "$chosen" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
            timeout 4 "$program" >"$work/out" 2>"$work/err" || rc=$?
    else
        # shellcheck disable=SC2086 # the option and its value
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/data" \
            XDG_CONFIG_HOME="$work/config" timeout 4 "$program" $chosen >"$work/out" 2>"$work/err" || rc=$?
    fi
    [ "$rc" = 124 ] || fail "$chosen without a display: exit code $rc, stderr: $(cat "$work/err")"
done

# A help that cannot be written is a failure, said on stderr.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help >/dev/full 2>"$work/err" || rc=$?
[ "$rc" = 1 ] || fail "--help into a full disk: exit code $rc"
grep -q 'impossibile scrivere' "$work/err" || fail "--help into a full disk said: $(cat "$work/err")"
echo "the command line answers without a display, and the program says there is none"
