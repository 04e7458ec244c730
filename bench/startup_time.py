#!/usr/bin/env python3
"""Start-up time of the game and its peak resident memory.

Start-up: wall time from starting the process to the end of the first frame of the game scene,
measured from outside as the time of a run that stops right after that frame (`--frames N`, N the
boot's frames up to the game scene plus one; the exit after it is included, so this is an upper
bound). Memory: VmHWM of a headless run of 60 simulated seconds with every area bought.

Usage: bench/startup_time.py [--window] [--runs N] [--first-game-frame N] [path/to/huntfield]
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


def run(binary, save, args):
    environment = dict(os.environ)
    environment["XDG_DATA_HOME"] = os.path.join(save, "xdg")
    start = time.perf_counter()
    subprocess.run([binary, "--mute", "--data-dir", save, *args], check=True, env=environment,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000.0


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
    parser.add_argument("--first-game-frame", type=int, default=10,
                        help="frames up to and including the first frame of the game scene")
    options = parser.parse_args()

    save = tempfile.mkdtemp(prefix="huntfield-startup-")
    try:
        mode = [] if options.window else ["--headless"]
        run(options.binary, save, ["--headless", "--frames", "1"])  # creates the save
        open_every_area(save)
        run(options.binary, save, mode + ["--frames", str(options.first_game_frame)])  # warms the caches
        times = [run(options.binary, save, mode + ["--frames", str(options.first_game_frame)])
                 for _ in range(options.runs)]
        label = "window" if options.window else "headless"
        print(f"start-up to the first game frame ({label}): median {statistics.median(times):.1f} ms, "
              f"min {min(times):.1f} ms over {options.runs} runs")
        if not options.window:
            print(f"peak resident memory, 60 s headless with every area open: "
                  f"{peak_memory_kb(options.binary, save) / 1024:.1f} MB")
    finally:
        shutil.rmtree(save)


if __name__ == "__main__":
    main()
