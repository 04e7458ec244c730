"""End-to-end test of repeatable headless runs: two runs of the binary from identical saves, with the
same seed and the same driver (the bot or an input script), draw byte-identical screenshots and
leave byte-identical saved state and object trees. The kept GL programs in the save folder must not
change the picture either: one run of each pair compiles them, the other reads them."""
import os
import shutil
import subprocess
import tempfile
import unittest

from e2e_support import BINARY, INT, program_environment, write_store

FRAMES = 300
SEED = 11
AREAS = ["Main", "Chicken", "Goat", "Fox", "Wolf", "Deer", "Bunny", "Boar", "Armory", "Fox_2"]
PROGRAM_CACHE = "gl-programs.bin"

# Walks out of the start, taps the screen, turns, stands still to aim, and walks again.
WALK_SCRIPT = """\
10 joystick 0 1
70 joystick 1 0.3
110 down 360 900
114 up
120 joystick 0 0
220 joystick -0.7 -0.7
260 joystick 0 0
"""


class DeterminismTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="huntfield-determinism-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def run_game(self, name, save, driver):
        """Runs the game headless from `save` and returns (screenshot, state, dump) as bytes."""
        out = self.path(name)
        os.makedirs(out)
        args = [BINARY, "--headless", "--mute", "--seed", str(SEED), "--frames", str(FRAMES), "--data-dir", save,
                "--screenshot", os.path.join(out, "shot.png"), "--screenshot-frame", str(FRAMES - 1),
                "--state-out", os.path.join(out, "state.json"), "--dump-objects", os.path.join(out, "objects.json"),
                *driver]
        result = subprocess.run(args, capture_output=True, text=True, timeout=300,
                                env=program_environment(self.path("xdg")))
        self.assertEqual(result.returncode, 0, result.stderr)
        outputs = []
        for file in ("shot.png", "state.json", "objects.json"):
            with open(os.path.join(out, file), "rb") as f:
                outputs.append(f.read())
        return outputs

    def make_save(self, name, every_area_open):
        save = self.path(name)
        if every_area_open:
            write_store(os.path.join(save, "prefs.sqlite3"), {area: (INT, 1) for area in AREAS})
        else:
            os.makedirs(save)
        return save

    def test_two_runs_from_identical_saves_give_identical_outputs(self):
        script = self.path("walk.txt")
        with open(script, "w") as f:
            f.write(WALK_SCRIPT)
        cases = [
            ("brand-new save, bot", False, ["--autoplay"]),
            ("every area open, bot", True, ["--autoplay"]),
            ("every area open, input script", True, ["--input", script]),
        ]
        # A run leaves its linked programs beside its save; the second run of each pair gets them.
        programs = None
        for label, every_area_open, driver in cases:
            with self.subTest(label):
                first_save = self.make_save(f"{label} first save", every_area_open)
                second_save = self.make_save(f"{label} second save", every_area_open)
                if programs:
                    shutil.copy(programs, os.path.join(second_save, PROGRAM_CACHE))
                first = self.run_game(f"{label} first", first_save, driver)
                second = self.run_game(f"{label} second", second_save, driver)
                if os.path.exists(os.path.join(first_save, PROGRAM_CACHE)):
                    programs = os.path.join(first_save, PROGRAM_CACHE)
                for kind, a, b in zip(("screenshot", "--state-out", "--dump-objects"), first, second):
                    self.assertTrue(a == b, f"{label}: the runs' {kind} files differ")


if __name__ == "__main__":
    unittest.main()
