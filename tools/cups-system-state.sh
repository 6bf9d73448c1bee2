#!/usr/bin/env bash
# What a test could leave behind in the system's CUPS set-up, as text that
# two moments can be compared by:
#   tools/cups-system-state.sh             prints it
#   tools/cups-system-state.sh save FILE   keeps it in FILE
#   tools/cups-system-state.sh check FILE  compares it with FILE: prints what
#                                          changed and exits 1 if anything did
# It holds the queues and classes with their devices, the default
# destinations, the files of the configuration folder (names, kinds, modes
# and owners), the backends, the folders of the spool and the state of
# tools/cups-test-queue.sh. Not the times and states that the scheduler
# rewrites on its own, nor the jobs of other people's printing. The test
# command runs "save" before the first test and "check" after the last.
set -euo pipefail

state()
{
    local file
    for file in /etc/cups/printers.conf /etc/cups/classes.conf; do
        echo "== $file"
        if [ -r "$file" ]; then
            grep -E '^<(Default)?(Printer|Class) |^(DeviceURI|Member) ' "$file" || true
        elif [ -e "$file" ]; then
            echo "(not readable)"
        fi
    done
    echo "== /etc/cups/lpoptions"
    cat /etc/cups/lpoptions 2>/dev/null || true
    echo "== /etc/cups"
    [ -d /etc/cups ] && find /etc/cups -printf '%y %m %u:%g %p\n' 2>/dev/null | sort
    echo "== backends"
    [ -d /usr/lib/cups/backend ] && find /usr/lib/cups/backend -mindepth 1 -printf '%y %m %p\n' | sort
    echo "== spool"
    find /var/spool -maxdepth 1 -mindepth 1 -printf '%y %p\n' | sort
    echo "== test queue state"
    [ -e /run/tombola-cups-test ] && find /run/tombola-cups-test -printf '%y %p\n' | sort
    return 0
}

case "${1:-}" in
    '') state ;;
    save) state >"${2:?usage: $0 save FILE}" ;;
    check)
        before=${2:?usage: $0 check FILE}
        if ! diff -u --label before --label after "$before" <(state); then
            echo "cups-system-state: the system's CUPS set-up changed while the tests ran (above)" >&2
            exit 1
        fi
        echo "cups-system-state: the system's CUPS set-up is as it was"
        ;;
    *) echo "usage: $0 [save FILE | check FILE]" >&2; exit 2 ;;
esac
