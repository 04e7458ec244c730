"""Soak test: one simulated hour of autoplay, run as six ten-minute segments on one save folder
(each resuming the save), must log no error, and its object count and peak resident memory must
stay flat once the bot has opened the whole map (about forty simulated minutes in)."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.environ.get("HUNTFIELD_BIN", os.path.join(ROOT, "build", "release", "bin", "huntfield"))

SEGMENTS = 6
SEGMENT_SECONDS = 600
CALL = re.compile(r'Log::(Info|Warning|Error)\(\s*(?:std::string\()?"([^"]+)"')
PEAK = re.compile(r"Maximum resident set size \(kbytes\): (\d+)")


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
    def test_an_hour_of_autoplay_stays_flat_and_logs_no_error(self):
        folder = tempfile.mkdtemp(prefix="huntfield-soak-")
        self.addCleanup(shutil.rmtree, folder)
        save = os.path.join(folder, "save")
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "xdg"))
        environment.pop("HUNTFIELD_ASSETS", None)
        texts = logged_texts()
        counts, peaks, warnings = [], [], []
        for segment in range(SEGMENTS):
            dump, log = os.path.join(folder, f"objects-{segment}.json"), os.path.join(folder, f"log-{segment}.txt")
            result = subprocess.run(
                ["/usr/bin/time", "-v", BINARY, "--headless", "--autoplay", "--seconds", str(SEGMENT_SECONDS),
                 "--seed", str(segment + 1), "--data-dir", save, "--dump-objects", dump, "--log", log],
                capture_output=True, text=True, timeout=120, env=environment)
            with open(log) as f:
                lines = f.read().splitlines()
            # Log files hold the text alone; a line is judged by the log call whose text it starts with.
            unknown = [line for line in lines if not any(line.startswith(t) for t in texts["Info"] + texts["Warning"])]
            self.assertEqual(unknown, [], f"error lines in segment {segment + 1}")
            self.assertEqual(result.returncode, 0, result.stderr)
            warnings += [line for line in lines if any(line.startswith(t) for t in texts["Warning"])]
            with open(dump) as f:
                counts.append(count(json.load(f)))
            peaks.append(int(PEAK.search(result.stderr).group(1)))
        print(f"\nsoak: objects {counts}, VmHWM kB {peaks}, warnings {sorted(set(warnings))}")
        # Each area opened adds its animals, so the first segments grow; with the whole map open the
        # last two must hold steady: a pool, object or memory leak keeps growing.
        self.assertTrue(all(a <= b for a, b in zip(counts, counts[1:])), f"objects per segment {counts}")
        self.assertLessEqual(counts[-1], counts[-2] * 1.02, f"objects per segment {counts}")
        self.assertLessEqual(peaks[-1], peaks[-2] * 1.05, f"peak resident kB per segment {peaks}")


if __name__ == "__main__":
    unittest.main()
