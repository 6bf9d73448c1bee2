#!/usr/bin/env bash
# A CUPS print queue for tests, whose jobs are kept as files instead of printed.
#
#   tools/cups-test-queue.sh start   make sure a scheduler runs (starts /usr/sbin/cupsd -f when
#                                    none does) and that the raw queue "tombola-test" exists
#   tools/cups-test-queue.sh stop    stop the scheduler again if "start" started it and no other
#                                    user of the queue remains
#   tools/cups-test-queue.sh spool   print the folder that receives the jobs
#   tools/cups-test-queue.sh private-start DIR [history]
#                                    a scheduler of the caller's own, shared with no one: its
#                                    configuration, spool, logs and socket all in DIR (at most
#                                    about 80 characters long), with the queue "tombola-test" as
#                                    its default; prints the line CUPS_SERVER=DIR/cups.sock that
#                                    the caller exports for libcups and the CUPS commands. With
#                                    "history" it keeps the jobs that ended, to be asked about;
#                                    its ipp backend reaches IPP printers (lpadmin -m everywhere)
#   tools/cups-test-queue.sh private-stop DIR
#                                    stops that scheduler (its spool and jobs stay in DIR)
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
# A private scheduler keeps its jobs as DIR/jobs/job-<CUPS job id>, and may
# be stopped, restarted or made to refuse jobs (cupsreject) in the middle of
# a test without disturbing anyone else. Like "start" it needs root and
# CUPS; where they are missing "private-start" says so and exits 77.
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

# write_backend FILE: the backend, made whole before it appears under its name.
write_backend() {
  local tmp
  tmp=$(mktemp "$1.XXXXXX")
  cat >"$tmp" <<'BACKEND'
#!/bin/sh
# CUPS backend: keeps each job as a file in the test spool folder. A private
# scheduler names its own folder in $TOMBOLA_JOBS and also gets each job's
# title, copies and options, as lines of the file options-<job id>.
# Arguments: job-id user title copies options [file]; without one, describe the backend.
if [ "$#" -eq 0 ]; then
  echo 'direct tombola-store "Unknown" "Test queue that keeps each job as a file"'
  exit 0
fi
umask 022
dir=${TOMBOLA_JOBS:-/var/spool/tombola-test}
mkdir -p "$dir" || exit 1
case "$1" in *[!0-9]*|'') exit 1 ;; esac
part="$dir/.job-$1.part"
if [ "$#" -ge 6 ]; then cat -- "$6" >"$part"; else cat >"$part"; fi || exit 1
if [ -n "${TOMBOLA_JOBS:-}" ]; then
  printf 'title=%s\ncopies=%s\n%s\n' "$3" "$4" "$5" >"$dir/.options-$1.part" || exit 1
  mv -f "$dir/.options-$1.part" "$dir/options-$1"
fi
mv -f "$part" "$dir/job-$1"
BACKEND
  chown root:root "$tmp"
  chmod 0700 "$tmp"
  mv -f "$tmp" "$1"
}

install_backend() { write_backend "$backend"; }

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

# private_running DIR: true while the private scheduler in DIR answers.
private_running() { CUPS_SERVER="$1/cups.sock" lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

private_start() {
  local dir=$1 history=No sock pid
  [ "${2:-}" = history ] && history=Yes
  if [ "$(id -u)" -ne 0 ] || [ ! -x /usr/sbin/cupsd ] || ! command -v lpadmin >/dev/null; then
    echo "cups-test-queue: needs root and CUPS for a private scheduler" >&2
    return 77
  fi
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  sock="$dir/cups.sock"
  if [ "${#sock}" -gt 100 ]; then
    echo "cups-test-queue: the folder's name is too long for a socket: $dir" >&2
    return 2
  fi
  if [ -f "$dir/cupsd.pid" ] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
    echo "cups-test-queue: a scheduler already runs in $dir" >&2
    return 1
  fi
  # The scheduler runs its programs only from folders that only root can change.
  chmod 0755 "$dir"
  mkdir -p "$dir/etc" "$dir/spool/tmp" "$dir/log" "$dir/cache" "$dir/state" "$dir/bin/backend" "$dir/jobs"
  chmod 0755 "$dir/bin" "$dir/bin/backend" "$dir/jobs"
  ln -sfn /usr/lib/cups/daemon "$dir/bin/daemon"
  ln -sfn /usr/lib/cups/filter "$dir/bin/filter"
  ln -sfn /usr/lib/cups/notifier "$dir/bin/notifier"
  write_backend "$dir/bin/backend/tombola-store"
  ln -sfn /usr/lib/cups/backend/ipp "$dir/bin/backend/ipp"
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
SystemGroup root
SetEnv TOMBOLA_JOBS $dir/jobs
CONF
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory $history
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  rm -f "$sock"
  /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  pid=$!
  echo "$pid" >"$dir/cupsd.pid"
  for _ in $(seq 1 100); do
    private_running "$dir" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! private_running "$dir"; then
    echo "cups-test-queue: the private scheduler did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    private_stop "$dir"
    return 1
  fi
  export CUPS_SERVER="$sock"
  if ! lpstat -p "$queue" >/dev/null 2>&1; then
    lpadmin -p "$queue" -E -v tombola-store:/ -m raw 2>/dev/null
  fi
  lpadmin -d "$queue"
  cupsenable "$queue"
  cupsaccept "$queue"
  echo "CUPS_SERVER=$sock"
}

private_stop() {
  local dir=$1 pid
  [ -f "$dir/cupsd.pid" ] || return 0
  pid=$(cat "$dir/cupsd.pid")
  if kill -0 "$pid" 2>/dev/null && grep -q cupsd "/proc/$pid/comm" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/cupsd.pid"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  spool) echo "$spool" ;;
  private-start) private_start "${2:?usage: $0 private-start DIR [history]}" "${3:-}" ;;
  private-stop) private_stop "${2:?usage: $0 private-stop DIR}" ;;
  *) echo "usage: $0 start|stop|spool|private-start DIR|private-stop DIR" >&2; exit 2 ;;
esac
