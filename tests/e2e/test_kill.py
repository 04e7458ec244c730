"""End-to-end test of saves under SIGKILL: the game is killed at random moments many times in a row on
the same save folder, and after each kill the store must be intact and consistent, and the next run
must carry on from it.

The hunter is driven by an --input script (walks in turn in eight directions and stands still in
between, so that it shoots); the save starts with money so that purchase zones it crosses take
payments."""
import json
import math
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.environ.get("HUNTFIELD_BIN", os.path.join(ROOT, "build", "release", "bin", "huntfield"))

APPLICATION_ID = 0x48465053
SCHEMA = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"
KILLS = 15
START_MONEY = 3000


def scene_economy():
    """(meat exchange rate, {area: price}, areas open from the start) from the game's data."""
    with open(os.path.join(ROOT, "assets", "resources", "ButcherExchange.json")) as f:
        rate = json.load(f)["_moneyForOneMeatPoint"]
    with open(os.path.join(ROOT, "assets", "scenes", "Game.json")) as f:
        scene = json.load(f)
    prices = {}

    def walk(entry):
        for component in entry.get("components", []):
            if component.get("type") == "Chunk":
                prices[component["_chunkID"]] = component.get("_price", 0)
        for child in entry.get("children", []):
            walk(child)

    for entry in scene["objects"]:
        walk(entry)
    return rate, prices, {"Main"}


def walking_script(frames):
    lines = []
    for start in range(0, frames, 240):
        angle = (start // 240) * math.pi / 4
        lines.append(f"{start} joystick {math.cos(angle):.3f} {math.sin(angle):.3f}")
        lines.append(f"{start + 60} joystick 0 0")
    return "\n".join(lines) + "\n"


class KillTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="huntfield-kill-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.save = os.path.join(self.dir, "save")
        os.mkdir(self.save)
        self.store = os.path.join(self.save, "prefs.sqlite3")
        self.script = os.path.join(self.dir, "walk.txt")
        with open(self.script, "w") as f:
            f.write(walking_script(200000))
        db = sqlite3.connect(self.store)
        db.executescript(f"{SCHEMA}; PRAGMA application_id = {APPLICATION_ID}; PRAGMA user_version = 1;")
        db.execute("INSERT INTO prefs VALUES ('Money', 0, ?)", (START_MONEY,))
        db.commit()
        db.close()
        self.environment = dict(os.environ, XDG_DATA_HOME=os.path.join(self.dir, "xdg"))
        self.environment.pop("HUNTFIELD_ASSETS", None)

    def start(self, *args):
        return subprocess.Popen([BINARY, "--headless", "--data-dir", self.save, "--input", self.script, *args],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=self.environment)

    def read_store(self):
        """Checks the file as a fresh reader after a crash sees it (the WAL replayed); returns its rows."""
        db = sqlite3.connect(self.store)
        try:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
            return {key: value for key, value in db.execute("SELECT key, value FROM prefs")}
        finally:
            db.close()

    def check_consistent(self, values, rate, prices, open_at_start):
        """Returns the value held: money + meat × rate + paid-in progress."""
        for area, price in prices.items():
            progress = values.get(f"{area}_progress", 0)
            self.assertGreaterEqual(progress, 0, area)
            self.assertLessEqual(progress, price, area)
            if values.get(area) == 1 and area not in open_at_start:
                self.assertEqual(progress, price, f"{area} is open without its price paid")
        self.assertGreaterEqual(values.get("Money", 0), 0)
        self.assertGreaterEqual(values.get("Meat", 0), 0)
        return (values.get("Money", 0) + values.get("Meat", 0) * rate +
                sum(values.get(f"{area}_progress", 0) for area in prices))

    def test_killed_at_random_moments_the_save_stays_whole_and_the_run_resumes(self):
        rate, prices, open_at_start = scene_economy()
        rng = random.Random(int(os.environ.get("HUNTFIELD_KILL_SEED", time.time())))
        held = START_MONEY
        history = []
        for kill in range(KILLS):
            process = self.start("--frames", "1000000")
            time.sleep(rng.uniform(0.15, 1.8))
            self.assertIsNone(process.poll(), "the run ended before it was killed")
            process.send_signal(signal.SIGKILL)
            process.wait()
            process.stderr.close()
            values = self.read_store()
            now = self.check_consistent(values, rate, prices, open_at_start)
            history.append((kill, now, values.get("Money"), values.get("Meat")))
            # Money only moves into meat's worth or into areas, and each frame is one transaction:
            # a torn frame or a run that started from nothing would show as value lost.
            self.assertGreaterEqual(now, held, f"value lost at kill {kill}: {history}")
            held = now
        self.assertGreater(held, START_MONEY, f"nothing was earned over the runs: {history}")

        # A last run to its end starts from the save and writes the same values it stored.
        state = os.path.join(self.dir, "state.json")
        process = self.start("--frames", "120", "--state-out", state)
        _, errors = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 0, errors)
        with open(state) as f:
            saved = {key: entry["value"] for key, entry in json.load(f).items()}
        self.assertEqual(saved, self.read_store())
        self.assertGreaterEqual(self.check_consistent(saved, rate, prices, open_at_start), held)


if __name__ == "__main__":
    unittest.main()
