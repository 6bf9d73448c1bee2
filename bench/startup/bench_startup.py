#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times the real program from its start to its first window on an Xvfb
display of its own, and reads at that moment its peak memory and the image
plugins it has loaded. Given two programs or more (say, builds before and
after a change, or the program against the Qt hello-world
bench_startup_hello), it alternates them run by run, so that all meet the
same machine. Each run starts with a home and data folders of its own, empty.
A program with arguments is given as one quoted word.

    bench_startup.py [--runs N] PROGRAM [PROGRAM ...]
    bench_startup.py --runs 11 build/bench/startup/bench_startup_hello \
        build/startup/tombola "build/startup/tombola --tabellone"

For each program: the median time to the first window being mapped, the
processor time its threads had used by then (less disturbed by a busy
machine than the wall-clock time), the median peak resident memory (VmHWM)
and resident memory (VmRSS) then, and the image-format plugins mapped into
the process, and the resident memory at idle, half a second after the
window. Every program after the first is also given as ratios of its
medians to the first one's."""

import argparse
import ctypes
import ctypes.util
import os
import select
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MAP_NOTIFY = 19
IDLE_AFTER = 0.5  # seconds after the first window
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class Event(ctypes.Union):
    # XEvent is padded to 24 longs; its type is the first int.
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def start_display():
    """Starts Xvfb on a free display; returns its process and name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def process_figures(pid):
    status = {}
    with open(f"/proc/{pid}/status") as lines:
        for line in lines:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                status[key] = int(value.split()[0])
    # The first figure of each thread's scheduler statistics: nanoseconds
    # spent running.
    status["cpu"] = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as line:
            status["cpu"] += int(line.read().split()[0])
    plugins = set()
    with open(f"/proc/{pid}/maps") as lines:
        for line in lines:
            path = line.split()[-1]
            if "/imageformats/" in path:
                plugins.add(os.path.basename(path))
    return status, sorted(plugins)


def first_window(xlib, display, program, environment, timeout=20.0):
    """Starts the program and waits for the first window it maps."""
    event = Event()
    while xlib.XPending(display):
        xlib.XNextEvent(display, ctypes.byref(event))
    home = tempfile.mkdtemp(prefix="tombola-home-")
    environment = dict(environment, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"))
    started = time.monotonic()
    child = subprocess.Popen(shlex.split(program), env=environment,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    connection = xlib.XConnectionNumber(display)
    try:
        while True:
            while xlib.XPending(display):
                xlib.XNextEvent(display, ctypes.byref(event))
                if event.type == MAP_NOTIFY:
                    elapsed = time.monotonic() - started
                    status, plugins = process_figures(child.pid)
                    # At idle: once the window has been drawn and the
                    # program waits for the user.
                    time.sleep(IDLE_AFTER)
                    idle, _ = process_figures(child.pid)
                    status["idle"] = idle["VmRSS"]
                    return elapsed, status, plugins
            left = timeout - (time.monotonic() - started)
            if left <= 0 or child.poll() is not None:
                sys.exit(f"{program}: no window within {timeout} s")
            select.select([connection], [], [], left)
    finally:
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(5)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("programs", nargs="+")
    arguments = parser.parse_args()

    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    for name in ("XPending", "XConnectionNumber", "XFlush"):
        getattr(xlib, name).argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

    xvfb, display_name = start_display()
    runtime = tempfile.mkdtemp(prefix="tombola-startup-")
    os.chmod(runtime, 0o700)
    environment = dict(os.environ, DISPLAY=display_name, XDG_RUNTIME_DIR=runtime,
                       QT_QPA_PLATFORM="xcb")
    try:
        display = xlib.XOpenDisplay(display_name.encode())
        if not display:
            sys.exit("cannot open " + display_name)
        xlib.XSelectInput(display, xlib.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
        xlib.XFlush(display)
        results = {program: [] for program in arguments.programs}
        # One run of each first, not counted: it fills the file caches.
        for program in arguments.programs:
            first_window(xlib, display, program, environment)
        for _ in range(arguments.runs):
            for program in arguments.programs:
                results[program].append(first_window(xlib, display, program, environment))
        yardstick = arguments.programs[0]
        for program, runs in results.items():
            times = [run[0] * 1000 for run in runs]
            cpu = [run[1]["cpu"] / 1e6 for run in runs]
            peak = statistics.median(run[1]["VmHWM"] for run in runs)
            resident = statistics.median(run[1]["VmRSS"] for run in runs)
            idle = statistics.median(run[1]["idle"] for run in runs)
            plugins = sorted({plugin for run in runs for plugin in run[2]})
            print(f"{program}\n  first window: median {statistics.median(times):.1f} ms "
                  f"(min {min(times):.1f}, max {max(times):.1f}) over {len(runs)} runs\n"
                  f"  processor time by then: median {statistics.median(cpu):.1f} ms "
                  f"(min {min(cpu):.1f}, max {max(cpu):.1f})\n"
                  f"  memory then: peak {peak / 1024:.2f} MB, resident {resident / 1024:.2f} MB; "
                  f"resident at idle {idle / 1024:.2f} MB\n"
                  f"  image plugins: {len(plugins)} {' '.join(plugins)}")
            if program != yardstick:
                base = results[yardstick]
                # Ratios of medians to the first program's.
                time_ratio = statistics.median(times) / statistics.median(run[0] * 1000 for run in base)
                peak_ratio = peak / statistics.median(run[1]["VmHWM"] for run in base)
                idle_ratio = idle / statistics.median(run[1]["idle"] for run in base)
                print(f"  against {yardstick}: first window x{time_ratio:.2f}, "
                      f"peak memory x{peak_ratio:.2f}, resident at idle x{idle_ratio:.2f}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    main()
