#!/usr/bin/env python3
"""Start-up time of the game and its peak resident memory.

Start-up: wall time from starting the process to the end of the first frame of the game scene,
measured from outside as the moment the program's "first game frame at N ms" line arrives on its
stderr (the line's own N counts from the program's main, after the dynamic loader). Memory: VmHWM
of a headless run of 60 simulated seconds with every area bought.

Usage: bench/startup_time.py [--window] [--runs N] [path/to/huntfield]
A window needs a display: `xvfb-run -a bench/startup_time.py --window`.
"""
import argparse
import os
import shutil
import sqlite3
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
AREAS = ["Main", "Chicken", "Goat", "Fox", "Wolf", "Deer", "Bunny", "Boar", "Armory", "Fox_2"]


def open_every_area(save):
    """A save with every area bought, as the game stores a purchase (key = area name, int 1)."""
    db = sqlite3.connect(os.path.join(save, "prefs.sqlite3"))
    with db:
        for area in AREAS:
            db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, 0, 1)", (area,))
    db.close()


FIRST_GAME_FRAME = "first game frame at "


def run(binary, save, args):
    """Milliseconds from the start of the process to its first game frame, and the program's own
    figure for it."""
    environment = dict(os.environ)
    environment["XDG_DATA_HOME"] = os.path.join(save, "xdg")
    start = time.perf_counter()
    process = subprocess.Popen([binary, "--mute", "--verbose", "--data-dir", save, "--frames", "60", *args],
                               env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    outside = own = None
    for line in process.stderr:
        if outside is None and FIRST_GAME_FRAME in line:
            outside = (time.perf_counter() - start) * 1000.0
            own = float(line.split(FIRST_GAME_FRAME)[1].split()[0])
    if process.wait() != 0 or outside is None:
        raise SystemExit(f"startup_time: {binary} {' '.join(args)} did not reach the game scene")
    return outside, own


def peak_memory_kb(binary, save):
    """Peak resident set (VmHWM) of a headless 60 s run, in KiB, as /usr/bin/time reports it."""
    environment = dict(os.environ)
    environment["XDG_DATA_HOME"] = os.path.join(save, "xdg")
    result = subprocess.run(["/usr/bin/time", "-f", "%M", binary, "--headless", "--mute", "--seconds", "60",
                             "--data-dir", save], env=environment, capture_output=True, text=True, check=True)
    return int(result.stderr.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "release", "bin", "huntfield"))
    parser.add_argument("--window", action="store_true", help="time a windowed run (needs a display)")
    parser.add_argument("--runs", type=int, default=10)
    options = parser.parse_args()

    save = tempfile.mkdtemp(prefix="huntfield-startup-")
    try:
        mode = [] if options.window else ["--headless"]
        run(options.binary, save, ["--headless"])  # creates the save
        open_every_area(save)
        run(options.binary, save, mode)  # warms the caches
        runs = [run(options.binary, save, mode) for _ in range(options.runs)]
        outside = [r[0] for r in runs]
        own = [r[1] for r in runs]
        label = "window" if options.window else "headless"
        print(f"start-up to the first game frame ({label}): median {statistics.median(outside):.1f} ms, "
              f"min {min(outside):.1f} ms over {options.runs} runs "
              f"(from main: median {statistics.median(own):.1f} ms)")
        if not options.window:
            print(f"peak resident memory, 60 s headless with every area open: "
                  f"{peak_memory_kb(options.binary, save) / 1024:.1f} MB")
    finally:
        shutil.rmtree(save)


if __name__ == "__main__":
    main()
