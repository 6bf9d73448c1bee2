# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Wine for the Windows tests: a 64-bit prefix of the test's own, without a
# display unless the test brings one, without Wine's first-start installers
# (Mono, Gecko) and without menu entries. Source it, then
#
#   need_wine            # exits 77 (skipped) where Wine is missing
#   start_wine PREFIX    # the server and the prefix; stopped when the script exits
#   windows_path PATH    # PATH as Windows programs under Wine name it (Z:\...)

WINE=
WINESERVER=

need_wine()
{
    # Debian's wine64 keeps its loader and server off the PATH.
    WINE=$(PATH=$PATH:/usr/lib/wine command -v wine64 || true)
    [ -n "$WINE" ] || { echo "SKIP: no Wine (wine64)"; exit 77; }
    WINESERVER=$(PATH=$(dirname "$WINE"):$PATH command -v wineserver || true)
    [ -n "$WINESERVER" ] || { echo "SKIP: no wineserver beside $WINE"; exit 77; }
}

windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }

wine_server_dirs=
stop_wine()
{
    [ -n "${WINEPREFIX:-}" ] || return 0
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    local dir
    for dir in $wine_server_dirs; do
        [ -d "$dir" ] || continue
        rm -rf "$dir"
        rmdir "$(dirname "$dir")" 2>/dev/null || true
    done
}

start_wine()
{
    mkdir -p "$1"
    WINEPREFIX=$(cd "$1" && pwd) # Wine takes only an absolute prefix
    export WINEPREFIX WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # The server's socket folder, named after the prefix's device and inode.
    wine_server_dirs=$(printf '/tmp/wine-*/server-%x-%x' "$((16#$(stat -c %D "$WINEPREFIX")))" \
        "$(stat -c %i "$WINEPREFIX")")
    stop_wine # a server that an interrupted run left behind
    # One server for the whole test, with Wine's own services started first
    # and their output in a log: started by a test program instead, they
    # would hold its output open. The server goes by itself 60 s after its
    # last client should the test be killed.
    "$WINESERVER" -p60
    local started=$SECONDS
    # A 64-bit-only Wine reports that it cannot run the 32-bit rundll32; the
    # prefix is complete all the same.
    "$WINE" wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 ||
        { cat "$WINEPREFIX/wineboot.log"; echo "FAIL: wineboot" >&2; exit 1; }
    echo "# Wine started in $((SECONDS - started)) s ($WINEPREFIX)"
}
