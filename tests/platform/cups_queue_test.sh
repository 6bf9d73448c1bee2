#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/cups-test-queue.sh start and stop on the system's scheduler: while
# started, the queue "tombola-test" takes a job and keeps it as a file;
# after the stop the system's CUPS set-up (tools/cups-system-state.sh) is
# as it was before the start. Skipped (77) where CUPS cannot be run or when
# another run is using the queue.
#   cups_queue_test.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: cups_queue_test.sh SOURCE_DIR}
queue_tool="$source/tools/cups-test-queue.sh"
state_tool="$source/tools/cups-system-state.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tombola-cups-queue.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ] || [ ! -x /usr/sbin/cupsd ] || ! command -v lpadmin >/dev/null; then
    echo "SKIP: needs root and CUPS"
    exit 77
fi
if [ -s /run/tombola-cups-test/users ]; then
    echo "SKIP: another run is using the test queue"
    exit 77
fi

# What a scheduler that has never run makes at its first start is not the
# queue's doing.
"$queue_tool" settle
"$state_tool" save "$work/before"
"$queue_tool" start
stopped=0
trap '[ "$stopped" = 1 ] || "$queue_tool" stop; rm -rf "$work"' EXIT
lpstat -p tombola-test >/dev/null 2>&1 || fail "no queue tombola-test after start"
mark="tombola-queue-test-$$-$RANDOM"
echo "$mark" >"$work/job.txt"
lp -d tombola-test -o raw "$work/job.txt" >/dev/null || fail "the queue took no job"
spool=$("$queue_tool" spool)
for _ in $(seq 1 100); do
    grep -lqx "$mark" "$spool"/job-* 2>/dev/null && break
    sleep 0.1
done
grep -lqx "$mark" "$spool"/job-* 2>/dev/null || fail "the job did not arrive in $spool"
"$queue_tool" stop
stopped=1
"$state_tool" check "$work/before" || fail "start and stop left the system's CUPS set-up changed"
echo "start and stop left no trace"
