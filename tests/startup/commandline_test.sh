#!/usr/bin/env bash
# The real program's command line with no display at all (no DISPLAY, no
# WAYLAND_DISPLAY, no QT_QPA_PLATFORM): --help and --version answer, a wrong
# argument is refused with the usage, and none of them starts Qt, which
# without a display would abort the program.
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

# A help that cannot be written is a failure, said on stderr.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help >/dev/full 2>"$work/err" || rc=$?
[ "$rc" = 1 ] || fail "--help into a full disk: exit code $rc"
grep -q 'impossibile scrivere' "$work/err" || fail "--help into a full disk said: $(cat "$work/err")"
echo "the command line answers without a display"
