"""End-to-end test of saves under SIGKILL: the game is killed at random moments many times in a row on
the same save folder, and after each kill the store must be intact and consistent, and the next run
must carry on from it.

The autoplay bot plays (hunts, sells, pays for areas, buys rifles), so that money, meat, area
progress and rifles change between kills."""
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import time
import unittest

from e2e_support import BINARY, chunk_prices, meat_exchange_rate, program_environment, rifle_records, state_values


KILLS = 15
PURCHASE = re.compile(r"^autoplay: minute [0-9.]+: (?:area (\w+) opened|rifle (\w+) bought)", re.M)


def scene_economy():
    """(meat exchange rate, {area: price}, areas open from the start) from the game's data."""
    return meat_exchange_rate(), chunk_prices(), {"Main"}


def rifle_prices():
    """{rifle record name: price} of the rifles for sale."""
    return {r["_rifleName"]: r["_price"] for r in rifle_records() if r.get("_price", 0) > 0}


class KillTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="huntfield-kill-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.save = os.path.join(self.dir, "save")
        os.mkdir(self.save)
        self.store = os.path.join(self.save, "prefs.sqlite3")
        self.log = os.path.join(self.dir, "log.txt")
        self.environment = program_environment(os.path.join(self.dir, "xdg"))

    def start(self, seed, *args):
        return subprocess.Popen([BINARY, "--headless", "--autoplay", "--seed", str(seed), "--data-dir", self.save,
                                 "--log", self.log, *args],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=self.environment)

    def read_store(self):
        """Checks the file as a fresh reader after a crash sees it (the WAL replayed); returns its rows."""
        db = sqlite3.connect(self.store)
        try:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
            return {key: value for key, value in db.execute("SELECT key, value FROM prefs")}
        finally:
            db.close()

    def check_consistent(self, values, rate, prices, open_at_start, rifles):
        """Returns the value held: money + meat × rate + paid-in progress + the price of rifles bought."""
        for area, price in prices.items():
            progress = values.get(f"{area}_progress", 0)
            self.assertGreaterEqual(progress, 0, area)
            if values.get(area) == 1 and area not in open_at_start:
                self.assertGreaterEqual(progress, price, f"{area} is open without its price paid")
        self.assertGreaterEqual(values.get("Money", 0), 0)
        self.assertGreaterEqual(values.get("Meat", 0), 0)
        return (values.get("Money", 0) + values.get("Meat", 0) * rate +
                sum(values.get(f"{area}_progress", 0) for area in prices) +
                sum(price for rifle, price in rifles.items() if values.get(rifle) == 1))

    def check_logged_purchases_kept(self, values, kill):
        """Every area opened and rifle bought that the killed run logged is in the store, except the
        last purchase logged, which may come from the frame that was killed before its commit."""
        with open(self.log) as f:
            log = f.read()
        logged = [area or rifle for area, rifle in PURCHASE.findall(log)]
        for key in logged[:-1]:
            self.assertEqual(values.get(key), 1, f"{key}, logged at kill {kill}, is not in the store")
        return log

    def test_killed_at_random_moments_the_save_stays_whole_and_the_run_resumes(self):
        rate, prices, open_at_start = scene_economy()
        rifles = rifle_prices()
        rng = random.Random(int(os.environ.get("HUNTFIELD_KILL_SEED", time.time())))
        held, values = 0, {}
        history = []
        for kill in range(KILLS):
            before = values
            process = self.start(kill + 1, "--seconds", "100000")
            time.sleep(rng.uniform(0.15, 1.0))
            self.assertIsNone(process.poll(), "the run ended before it was killed")
            process.send_signal(signal.SIGKILL)
            process.wait()
            process.stderr.close()
            values = self.read_store()
            now = self.check_consistent(values, rate, prices, open_at_start, rifles)
            history.append((kill, now, values.get("Money"), values.get("Meat")))
            log = self.check_logged_purchases_kept(values, kill)
            # The run resumed from the save: what was open or owned before it started is neither
            # bought again nor lost.
            for key in [area for area in prices if before.get(area) == 1] + [r for r in rifles if before.get(r) == 1]:
                self.assertEqual(values.get(key), 1, f"{key} lost at kill {kill}")
                self.assertNotRegex(log, rf": (area|rifle) {key} (opened|bought)", f"{key} bought again at kill {kill}")
            # Money only moves into meat's worth, areas or rifles, and each frame is one transaction:
            # a torn frame or a run that started from nothing would show as value lost.
            self.assertGreaterEqual(now, held, f"value lost at kill {kill}: {history}")
            held = now
        self.assertGreater(held, 0, f"nothing was earned over the runs: {history}")

        # A last run to its end starts from the save and writes the same values it stored.
        state = os.path.join(self.dir, "state.json")
        process = self.start(KILLS + 1, "--frames", "120", "--state-out", state)
        _, errors = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 0, errors)
        saved = state_values(state)
        self.assertEqual(saved, self.read_store())
        self.assertGreaterEqual(self.check_consistent(saved, rate, prices, open_at_start, rifles), held)


if __name__ == "__main__":
    unittest.main()
