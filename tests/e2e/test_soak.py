"""Soak test: one simulated hour of autoplay in one process, then three ten-minute segments that
resume its save, must log no error. The bot opens the whole map about forty simulated minutes in;
from then on the hour's resident memory (sampled by the run itself, every 600 frames) must stay flat, and the
resumed segments must hold as many objects and as much peak memory as each other. (The hour dumps
no objects, so that its end looks like any other frame.)"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from e2e_support import BINARY, ROOT, program_environment


HOUR_SECONDS = 3600
SEGMENTS = 3
SEGMENT_SECONDS = 600
# Resident memory may grow this much over the hour's last quarter (a frame's worth of data kept
# per frame, say, grows by about 1.7 MB an hour).
LAST_QUARTER_GROWTH_KB = 192
CALL = re.compile(r'Log::(Info|Warning|Error)\(\s*(?:std::string\()?"([^"]+)"')
PEAK = re.compile(r"Maximum resident set size \(kbytes\): (\d+)")
RESIDENT = re.compile(r"^resident memory samples: (\d+)\nresident memory peak: (\d+) kB\n"
                      r"resident memory last quarter: first (\d+) kB, max (\d+) kB$", re.M)


def is_sanitizer_build(binary):
    """An address-sanitizer build keeps freed memory in quarantine, so its resident memory grows
    until the quarantine is full whatever the program does."""
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


def logged_texts():
    """{"Info" | "Warning": [leading literal text of each such log call in the program's sources]}."""
    found = {"Info": [], "Warning": []}
    for folder in ("app", "game", "framework", "engine"):
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in names:
                if name.endswith(".cpp"):
                    with open(os.path.join(base, name)) as f:
                        for level, text in CALL.findall(f.read()):
                            if level in found:
                                found[level].append(text)
    return found


def count(objects):
    return sum(1 + count(o["children"]) for o in objects)


class SoakTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="huntfield-soak-")
        self.addCleanup(shutil.rmtree, self.folder)
        self.save = os.path.join(self.folder, "save")
        self.environment = program_environment(os.path.join(self.folder, "xdg"))
        self.texts = logged_texts()
        self.warnings = []

    def arguments(self, name, seconds, seed, dump=True):
        path, log = os.path.join(self.folder, f"objects-{name}.json"), os.path.join(self.folder, f"log-{name}.txt")
        command = [BINARY, "--headless", "--autoplay", "--seconds", str(seconds), "--seed", str(seed),
                   "--data-dir", self.save, "--log", log]
        return (command + ["--dump-objects", path] if dump else command), (path if dump else None), log

    def check_run(self, name, returncode, stderr, dump, log):
        """The run's object count (when it dumped them), after checking that it ended well and
        logged no error."""
        with open(log) as f:
            lines = f.read().splitlines()
        # Log files hold the text alone; a line is judged by the log call whose text it starts with.
        known = self.texts["Info"] + self.texts["Warning"]
        self.assertEqual([line for line in lines if not any(line.startswith(t) for t in known)], [],
                         f"error lines in {name}")
        self.assertEqual(returncode, 0, stderr)
        self.warnings += [line for line in lines if any(line.startswith(t) for t in self.texts["Warning"])]
        if dump is None:
            return None
        with open(dump) as f:
            return count(json.load(f))

    def test_an_hour_of_autoplay_stays_flat_and_logs_no_error(self):
        # The run samples its own resident memory every so many frames (--stats), so the samples
        # fall on the same frames however fast the machine runs it.
        command, dump, log = self.arguments("hour", HOUR_SECONDS, 1, dump=False)
        result = subprocess.run(command + ["--stats"], capture_output=True, text=True, timeout=1200,
                                env=self.environment)
        self.check_run("the hour", result.returncode, result.stderr, dump, log)
        memory = RESIDENT.search(result.stdout)
        self.assertIsNotNone(memory, result.stdout)
        samples, peak, first, last_max = (int(figure) for figure in memory.groups())
        self.assertGreater(samples, 40, "too few memory samples to judge the hour")

        counts, peaks = [], []
        for segment in range(SEGMENTS):
            command, dump, log = self.arguments(f"segment-{segment + 1}", SEGMENT_SECONDS, segment + 2)
            result = subprocess.run(["/usr/bin/time", "-v", *command], capture_output=True, text=True,
                                    timeout=120, env=self.environment)
            counts.append(self.check_run(f"segment {segment + 1}", result.returncode, result.stderr, dump, log))
            peaks.append(int(PEAK.search(result.stderr).group(1)))

        print(f"\nsoak: resident kB over the hour's last quarter {first}..{last_max} "
              f"(peak {peak}); resumed segments: objects "
              f"{counts}, VmHWM kB {peaks}; warnings {sorted(set(self.warnings))}")
        # A pool, object or memory leak keeps growing; with the whole map open nothing should.
        self.assertLessEqual(max(counts), min(counts) * 1.02, f"objects per segment {counts}")
        if is_sanitizer_build(BINARY):
            return
        self.assertLessEqual(last_max - first, LAST_QUARTER_GROWTH_KB,
                             f"resident memory grew over the hour's last quarter: {first} to {last_max} kB")
        self.assertLessEqual(max(peaks), min(peaks) * 1.05, f"peak resident kB per segment {peaks}")


if __name__ == "__main__":
    unittest.main()
