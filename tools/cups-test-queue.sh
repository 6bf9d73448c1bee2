#!/usr/bin/env bash
# A CUPS print queue for tests, whose jobs are kept as files instead of printed.
#
#   tools/cups-test-queue.sh start   make sure a scheduler runs (starts /usr/sbin/cupsd -f when
#                                    none does) and that the raw queue "tombola-test" exists
#   tools/cups-test-queue.sh stop    stop the scheduler again if "start" started it and no other
#                                    user of the queue remains
#   tools/cups-test-queue.sh spool   print the folder that receives the jobs
#
# Every job sent to "tombola-test" lands unchanged (for a Qt printer: the PDF
# Qt made) as the file /var/spool/tombola-test/job-<CUPS job id>, written whole
# before it appears under that name. Several test runs may share the queue at
# once: starts and stops are counted, and the scheduler ends with the last
# stop. A test should recognise its own jobs by their content and delete only
# those files.
#
# In CMake, as a fixture around the tests that print (they also need
# RESOURCE_LOCK cups):
#   add_test(NAME x_cups_start COMMAND tools/cups-test-queue.sh start)
#   add_test(NAME x_cups_stop COMMAND tools/cups-test-queue.sh stop)
#   set_tests_properties(x_cups_start PROPERTIES FIXTURES_SETUP x_cups)
#   set_tests_properties(x_cups_stop PROPERTIES FIXTURES_CLEANUP x_cups)
#   set_tests_properties(x_test PROPERTIES FIXTURES_REQUIRED x_cups RESOURCE_LOCK cups)
#
# Where CUPS cannot be run (not root, no cupsd) "start" says so and exits 0
# without a queue, so that the printing tests can skip; they should check
# that the queue exists (lpstat -p tombola-test) before printing.
set -euo pipefail

queue=tombola-test
spool=/var/spool/tombola-test
backend=/usr/lib/cups/backend/tombola-store
state=/run/tombola-cups-test

scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

install_backend() {
  local tmp
  tmp=$(mktemp "${backend}.XXXXXX")
  cat >"$tmp" <<'BACKEND'
#!/bin/sh
# CUPS backend: keeps each job as a file in the test spool folder.
# Arguments: job-id user title copies options [file]; without one, describe the backend.
if [ "$#" -eq 0 ]; then
  echo 'direct tombola-store "Unknown" "Test queue that keeps each job as a file"'
  exit 0
fi
umask 022
dir=/var/spool/tombola-test
mkdir -p "$dir" || exit 1
case "$1" in *[!0-9]*|'') exit 1 ;; esac
part="$dir/.job-$1.part"
if [ "$#" -ge 6 ]; then cat -- "$6" >"$part"; else cat >"$part"; fi || exit 1
mv -f "$part" "$dir/job-$1"
BACKEND
  chown root:root "$tmp"
  chmod 0700 "$tmp"
  mv -f "$tmp" "$backend"
}

start() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "cups-test-queue: not root, no test queue (printing tests will skip)"
    return 0
  fi
  if [ ! -x /usr/sbin/cupsd ] || ! command -v lpadmin >/dev/null; then
    echo "cups-test-queue: CUPS is not installed, no test queue (printing tests will skip)"
    return 0
  fi
  mkdir -p "$state" "$spool"
  chmod 0755 "$spool"
  exec 9>"$state/lock"
  flock 9
  if ! scheduler_running; then
    mkdir -p /run/cups
    # The scheduler must not inherit the lock.
    /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$state/cupsd.pid"
    # Users counted by a scheduler that is gone (a run that never stopped) no longer count.
    rm -f "$state/users"
    for _ in $(seq 1 100); do
      scheduler_running && break
      kill -0 "$(cat "$state/cupsd.pid")" 2>/dev/null || break
      sleep 0.1
    done
    if ! scheduler_running; then
      echo "cups-test-queue: the scheduler did not start" >&2
      rm -f "$state/cupsd.pid"
      return 1
    fi
  fi
  install_backend
  if ! lpstat -p "$queue" >/dev/null 2>&1; then
    # Raw queues are deprecated but still pass each job on untouched.
    lpadmin -p "$queue" -E -v tombola-store:/ -m raw 2>/dev/null
  fi
  cupsenable "$queue"
  cupsaccept "$queue"
  echo $(( $(cat "$state/users" 2>/dev/null || echo 0) + 1 )) >"$state/users"
  echo "cups-test-queue: queue $queue ready, jobs in $spool"
}

stop() {
  [ -d "$state" ] || return 0
  exec 9>"$state/lock"
  flock 9
  local users
  users=$(( $(cat "$state/users" 2>/dev/null || echo 1) - 1 ))
  if [ "$users" -gt 0 ]; then
    echo "$users" >"$state/users"
    return 0
  fi
  rm -f "$state/users"
  if [ -f "$state/cupsd.pid" ]; then
    local pid
    pid=$(cat "$state/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null && grep -q cupsd "/proc/$pid/comm" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$state/cupsd.pid"
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  spool) echo "$spool" ;;
  *) echo "usage: $0 start|stop|spool" >&2; exit 2 ;;
esac
