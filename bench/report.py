#!/usr/bin/env python3
"""The frame figures that docs/performance.md tracks, in one table: time and instructions.

Time: the median of a few repetitions of BM_GameFrame (its median frame) and of BM_AnimalsFrame at
1,000 and 3,000 animals (its mean frame). Instructions: the same benchmarks under callgrind, which
counts what the machine's speed and load do not change: each frame of BM_GameFrame, told apart as
steady or kill frames, and each 60-frame iteration of BM_AnimalsFrame are profile parts of their
own (bench/InstructionCount.h), and their totals are read from the profile.

The herd's ratio is against reference times of another engine on the same workload, measured
elsewhere (not on this machine, not by this script): 3.16 ms a frame at 1,000 animals and 11.6 ms
at 3,000. The ratio is that time over ours.

Usage: bench/report.py [--repetitions N] [--kill-seconds S] [path/to/huntfield-bench]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HERDS = [1000, 3000]
REFERENCE_MS = {1000: 3.16, 3000: 11.6}


def timed(binary, repetitions):
    """{benchmark name: median over the repetitions of its frame time in ms}."""
    result = subprocess.run(
        [binary, "--benchmark_filter=^BM_GameFrame$|^BM_AnimalsFrame/(1000|3000)$", "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=false"],
        capture_output=True, text=True, check=True)
    runs = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        name = entry["run_name"]
        if name == "BM_GameFrame":
            runs.setdefault(name, []).append(entry["median_us"] / 1000.0)
        else:
            runs.setdefault(name, []).append(entry["per_frame"] * 1000.0)
    return {name: statistics.median(values) for name, values in runs.items()}


def counted(binary, benchmark, min_time):
    """{label: [instructions of each counted part]} of one benchmark run under callgrind."""
    with tempfile.TemporaryDirectory(prefix="huntfield-callgrind-") as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--combine-dumps=yes", "--dump-instr=no", "--dump-line=no",
                        f"--callgrind-out-file={out}", binary, f"--benchmark_filter={benchmark}",
                        f"--benchmark_min_time={min_time}"],
                       capture_output=True, text=True, check=True)
        parts = {}
        label = None
        with open(out) as f:
            for line in f:
                trigger = re.match(r"desc: Trigger: Client Request: (.*)", line)
                if trigger:
                    label = trigger.group(1).strip()
                elif line.startswith("summary:") and label:
                    parts.setdefault(label, []).append(int(line.split()[1]))
                    label = None
        return parts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "release", "bin", "huntfield-bench"))
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--kill-seconds", type=float, default=3.0,
                        help="benchmark time under callgrind for BM_GameFrame, enough for a few kill frames")
    options = parser.parse_args()

    times = timed(options.binary, options.repetitions)
    game = counted(options.binary, "^BM_GameFrame$", options.kill_seconds)
    steady = game.get("steady frame", [])
    kills = game.get("kill frame", [])
    print(f"{'measure':<44} {'time':>12} {'instructions':>14}")
    print(f"{'BM_GameFrame, median steady frame':<44} {times['BM_GameFrame'] * 1000:>9.1f} us "
          f"{statistics.median(steady) if steady else 0:>14,.0f}")
    print(f"{'BM_GameFrame, kill frame (median of %d)' % len(kills):<44} {'':>12} "
          f"{statistics.median(kills) if kills else 0:>14,.0f}")
    for herd in HERDS:
        name = f"BM_AnimalsFrame/{herd}"
        parts = counted(options.binary, f"^{name}$", 0).get("herd iteration", [])
        per_frame = statistics.median(parts) / 60 if parts else 0
        ms = times[name]
        print(f"{name + ', mean frame':<44} {ms:>9.3f} ms {per_frame:>14,.0f}")
        print(f"{'  per animal':<44} {ms * 1e6 / herd:>9.0f} ns {per_frame / herd:>14,.0f}")
        print(f"{'  against the reference (%.2f ms, elsewhere)' % REFERENCE_MS[herd]:<44} "
              f"{REFERENCE_MS[herd] / ms:>10.1f} x")


if __name__ == "__main__":
    main()
