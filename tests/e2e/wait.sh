# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds;
# fails once SECONDS have gone by. Sourced by lib.sh and tests/windows/wine_lib.sh.
wait_until()
{
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
