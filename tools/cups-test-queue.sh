#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A CUPS print queue for tests, whose jobs are kept as files instead of printed.
#
#   tools/cups-test-queue.sh start   make sure a scheduler runs (starts /usr/sbin/cupsd -f when
#                                    none does) and that the raw queue "tombola-test" exists
#   tools/cups-test-queue.sh stop    once no other user of the queue remains, take away what
#                                    "start" added: the queue and its jobs, its backend, its
#                                    spool folder, the scheduler if it started it, and the
#                                    scheduler's list of printers if there was none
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
#   tools/cups-test-queue.sh settle  where the system's scheduler is not running (say CUPS was
#                                    just installed on a machine with no init system to start
#                                    it), starts it once and stops it, so that what it makes of
#                                    its own at its first start is there before a test
#
# "start" and "stop" change the system's CUPS configuration while the queue
# is up (the benchmarks use it: bench_printing --cups); the tests use
# private schedulers only, and the test command checks that the system's
# CUPS configuration is the same after them as before
# (tools/cups-system-state.sh). Every job sent to "tombola-test" lands
# unchanged (for a Qt printer: the PDF Qt made) as the file
# /var/spool/tombola-test/job-<CUPS job id>, written whole before it appears
# under that name. Several runs may share the queue at once: starts and
# stops are counted, and the last stop takes away what the first start
# added (what was there before stays). A user should recognise its own jobs
# by their content.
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
# What start added and how many users it has; the lock lives outside it, so
# that the last stop can remove it.
state=/run/tombola-cups-test
lock=/run/lock/tombola-cups-test.lock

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

# added THING: start added THING (queue, backend, spool, state), which the last stop removes.
added() { grep -qx "$1" "$state/added" 2>/dev/null; }
mark_added() { added "$1" || echo "$1" >>"$state/added"; }

start() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "cups-test-queue: not root, no test queue (printing tests will skip)"
    return 0
  fi
  if [ ! -x /usr/sbin/cupsd ] || ! command -v lpadmin >/dev/null; then
    echo "cups-test-queue: CUPS is not installed, no test queue (printing tests will skip)"
    return 0
  fi
  mkdir -p "$(dirname "$lock")"
  exec 9>"$lock"
  flock 9
  if [ ! -d "$state" ]; then
    mkdir -p "$state"
    mark_added state
  fi
  # Adding and deleting the queue makes the scheduler write its list of
  # printers: where there was none, the last stop takes the empty list away.
  [ -e /etc/cups/printers.conf ] || mark_added printers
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
  [ -e "$spool" ] || mark_added spool
  mkdir -p "$spool"
  chmod 0755 "$spool"
  [ -e "$backend" ] || mark_added backend
  install_backend
  if ! lpstat -p "$queue" >/dev/null 2>&1; then
    mark_added queue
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
  exec 9>"$lock"
  flock 9
  [ -d "$state" ] || return 0
  local users
  users=$(( $(cat "$state/users" 2>/dev/null || echo 1) - 1 ))
  if [ "$users" -gt 0 ]; then
    echo "$users" >"$state/users"
    return 0
  fi
  # Deleting the queue also purges its jobs from the scheduler's spool.
  if added queue && scheduler_running; then
    cancel -a -x "$queue" 2>/dev/null || true
    lpadmin -x "$queue" 2>/dev/null || true
  fi
  if [ -f "$state/cupsd.pid" ]; then
    local pid
    pid=$(cat "$state/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null && grep -q cupsd "/proc/$pid/comm" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
  fi
  # (Only once the scheduler that would write it again is gone, and only
  # while it names no printer of someone else's.)
  if added printers && ! scheduler_running && ! grep -qE '^<(Default)?Printer ' /etc/cups/printers.conf 2>/dev/null; then
    rm -f /etc/cups/printers.conf /etc/cups/printers.conf.O
  fi
  if added backend; then rm -f "$backend"; fi
  if added spool; then rm -rf "$spool"; fi
  if added state; then
    rm -rf "$state"
  else
    rm -f "$state/added" "$state/cupsd.pid" "$state/users"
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

# The scheduler's first start gives its configuration folder, ppd and ssl
# folders to the group lp (and ssl the mode 700); with an init system the
# package's installation does that. Without one, the first test to start the
# scheduler would seem to have changed the system's set-up.
settle() {
  [ "$(id -u)" -eq 0 ] && [ -x /usr/sbin/cupsd ] || return 0
  # A scheduler that runs, or is started by the init system when asked
  # (lpstat asks), has done it.
  scheduler_running && return 0
  mkdir -p /run/cups
  local pid
  /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    scheduler_running && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "cups-test-queue: the system's scheduler started and stopped once, to make its own files"
}

case "${1:-}" in
  start) start ;;
  settle) settle ;;
  stop) stop ;;
  spool) echo "$spool" ;;
  private-start) private_start "${2:?usage: $0 private-start DIR [history]}" "${3:-}" ;;
  private-stop) private_stop "${2:?usage: $0 private-stop DIR}" ;;
  *) echo "usage: $0 start|stop|settle|spool|private-start DIR|private-stop DIR" >&2; exit 2 ;;
esac
