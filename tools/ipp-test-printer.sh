#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An IPP Everywhere printer for tests: CUPS's printer simulator (ippeveprinter)
# on loopback, with a D-Bus system bus of its own, which it needs to start.
#
#   tools/ipp-test-printer.sh start DIR PORT [fail]
#                     starts the printer "Sim" at ipp://localhost:PORT/ipp/print;
#                     with "fail" every job it takes ends in a fault (its print
#                     command exits 1). Every document it gets is kept in DIR/spool.
#   tools/ipp-test-printer.sh stop DIR
#                     stops the printer and its bus
#
# Where ippeveprinter or dbus-daemon is missing, "start" says so and exits 77.
set -euo pipefail

start() {
  local dir=$1 port=$2 mode=${3:-}
  local command=()
  if ! command -v ippeveprinter >/dev/null && [ ! -x /usr/sbin/ippeveprinter ]; then
    echo "ipp-test-printer: ippeveprinter is not installed (cups-ipp-utils)" >&2
    return 77
  fi
  if ! command -v dbus-daemon >/dev/null; then
    echo "ipp-test-printer: dbus-daemon is not installed" >&2
    return 77
  fi
  mkdir -p "$dir/spool"
  dir=$(cd "$dir" && pwd)
  cat >"$dir/dbus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/dbus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$dir/dbus.conf" --fork --print-pid >"$dir/dbus.pid"
  if [ "$mode" = fail ]; then
    command=(-c /bin/false)
  fi
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/dbus.sock" \
    "$(command -v ippeveprinter || echo /usr/sbin/ippeveprinter)" -p "$port" -n localhost -r off -k \
    -d "$dir/spool" -f application/pdf,image/pwg-raster -s 120 "${command[@]}" Sim \
    </dev/null >"$dir/printer.log" 2>&1 &
  echo $! >"$dir/printer.pid"
  for _ in $(seq 1 100); do
    if ipptool -q "ipp://localhost:$port/ipp/print" get-printer-attributes.test 2>/dev/null; then
      echo "ipp-test-printer: ipp://localhost:$port/ipp/print ready"
      return 0
    fi
    kill -0 "$(cat "$dir/printer.pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "ipp-test-printer: the printer did not start:" >&2
  cat "$dir/printer.log" >&2
  stop "$dir"
  return 1
}

# stop_pid FILE NAME: ends the process whose id FILE holds, if it is NAME.
stop_pid() {
  local pid
  [ -f "$1" ] || return 0
  pid=$(tr -d '[:space:]' <"$1")
  if [ -n "$pid" ] && grep -q "$2" "/proc/$pid/comm" 2>/dev/null; then
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$1"
}

stop() {
  stop_pid "$1/printer.pid" ippeveprinter
  stop_pid "$1/dbus.pid" dbus-daemon
}

case "${1:-}" in
  start) start "${2:?usage: $0 start DIR PORT [fail]}" "${3:?usage: $0 start DIR PORT [fail]}" "${4:-}" ;;
  stop) stop "${2:?usage: $0 stop DIR}" ;;
  *) echo "usage: $0 start DIR PORT [fail] | stop DIR" >&2; exit 2 ;;
esac
