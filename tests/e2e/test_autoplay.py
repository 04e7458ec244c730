"""End-to-end tests of the autoplay bot on the real game scene: headless, it opens areas within
fifteen simulated minutes and leaves a consistent save, a seeded run repeats exactly, and a
restart on the same save resumes from the areas and the rifle it bought."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from e2e_support import BINARY, chunk_prices, program_environment, rifle_records, state_values


MINUTES = 15
OPENED = re.compile(r"^autoplay: minute ([0-9.]+): area (\w+) opened \(price (\d+)\)$", re.M)
SUMMARY = re.compile(r"^autoplay: (\d+) areas opened, (\d+) kills, money (-?\d+), meat (-?\d+), rifle (\w+), "
                     r"(\d+) of (\d+) areas open$", re.M)
RIFLE_TYPES = ["Default", "Optic", "Sniper", "Crossbow"]


def rifles():
    """{rifle type: (record name, price)} from the rifle records."""
    return {r.get("_rifleType", "Default"): (r["_rifleName"], r.get("_price", 0)) for r in rifle_records()}


def run(save, seconds, seed=1, extra=()):
    """(state as {key: value}, stderr) of a headless autoplay run on `save`."""
    state = os.path.join(save + "-state.json")
    args = [BINARY, "--headless", "--verbose", "--autoplay", "--seconds", str(seconds), "--seed", str(seed),
            "--state-out", state, "--data-dir", save, *extra]
    result = subprocess.run(args, capture_output=True, text=True, timeout=300,
                            env=program_environment(save + "-xdg"))
    if result.returncode != 0:
        raise AssertionError(f"huntfield exited with {result.returncode}:\n{result.stderr}")
    return state_values(state), result.stderr


class AutoplayTest(unittest.TestCase):
    """One fifteen-minute run shared by the tests (about three seconds of wall time)."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="huntfield-autoplay-")
        cls.save = os.path.join(cls.dir, "save")
        cls.state, cls.log = run(cls.save, MINUTES * 60)
        cls.areas = chunk_prices()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def summary(self, log):
        found = SUMMARY.findall(log)
        self.assertEqual(len(found), 1, log)
        opened, kills, money, meat, rifle, open_count, count = found[0]
        return {"opened": int(opened), "kills": int(kills), "money": int(money), "meat": int(meat),
                "rifle": rifle, "open": int(open_count), "count": int(count)}

    def test_opens_at_least_three_areas_within_fifteen_minutes(self):
        # A map of fewer than four areas can only open what it has.
        wanted = min(3, len(self.areas) - 1)
        opened = OPENED.findall(self.log)
        self.assertGreaterEqual(len(opened), wanted, self.log)
        for minute, area, price in opened:
            self.assertLessEqual(float(minute), MINUTES, area)
            self.assertEqual(int(price), self.areas[area], area)
        minutes = [float(minute) for minute, _, _ in opened]
        self.assertEqual(minutes, sorted(minutes), "the milestones come in order")
        summary = self.summary(self.log)
        self.assertEqual(summary["opened"], len(opened))
        self.assertGreater(summary["kills"], 0)
        self.assertEqual(summary["count"], len(self.areas))

    def test_leaves_a_consistent_save(self):
        state, opened = self.state, {area for _, area, _ in OPENED.findall(self.log)}
        self.assertEqual(state["Main"], 1)
        for area, price in self.areas.items():
            if area == "Main":
                continue
            progress = state.get(area + "_progress", 0)
            if state.get(area, 0) == 1:
                self.assertIn(area, opened, "open areas are the ones the bot bought")
                self.assertGreaterEqual(progress, price, f"{area} is open and paid for")
            else:
                self.assertNotIn(area, opened)
                self.assertLess(progress, price, f"{area} is locked and not yet paid for")
        self.assertGreaterEqual(state.get("Money", 0), 0)
        self.assertGreaterEqual(state.get("Meat", 0), 0)

        # The equipped rifle is owned, and every rifle owned beyond the default one was bought.
        records = rifles()
        name, _ = records[RIFLE_TYPES[state.get("CurrentRifle", 0)]]
        self.assertEqual(state.get(name), 1, name)
        bought = set(re.findall(r"^autoplay: minute [0-9.]+: rifle (\w+) bought", self.log, re.M))
        for rifle_type, (record, price) in records.items():
            if price > 0:
                self.assertEqual(state.get(record, 0) == 1, record in bought, record)

        summary = self.summary(self.log)
        self.assertEqual(summary["money"], state.get("Money", 0))
        self.assertEqual(summary["meat"], state.get("Meat", 0))
        self.assertEqual(summary["rifle"], name)
        self.assertEqual(summary["open"], sum(1 for area in self.areas if state.get(area, 0) == 1))

    def test_a_restart_resumes_from_the_saved_areas_and_rifle(self):
        save = os.path.join(self.dir, "restart")
        shutil.copytree(self.save, save)
        dump = os.path.join(self.dir, "objects.json")
        state, log = run(save, 20, extra=["--dump-objects", dump])
        summary = self.summary(log)
        for area in self.areas:
            if self.state.get(area, 0) == 1:
                self.assertEqual(state[area], 1, area)
                self.assertNotRegex(log, rf"area {area} opened", "already open at the start")
        self.assertEqual(state.get("CurrentRifle", 0), self.state.get("CurrentRifle", 0))
        self.assertGreaterEqual(summary["open"], self.summary(self.log)["open"])

        with open(dump) as f:
            objects = json.load(f)

        def find(objects, test):
            for o in objects:
                if test(o):
                    yield o
                yield from find(o["children"], test)

        # The scene names each area's object after it.
        chunks = {o["name"]: o for o in find(objects, lambda o: "Chunk" in o["components"])}
        for area in self.areas:
            self.assertEqual(chunks[area]["active"], self.state.get(area, 0) == 1, area)
        name, _ = rifles()[RIFLE_TYPES[self.state.get("CurrentRifle", 0)]]
        carried = [o for o in find(objects, lambda o: "Rifle" in o["components"]) if o["active"]]
        self.assertEqual([o["name"] for o in carried], [name], "the hunter holds the saved rifle")

    def test_a_seeded_run_repeats_exactly(self):
        first = run(os.path.join(self.dir, "seeded-1"), 120, seed=3)
        second = run(os.path.join(self.dir, "seeded-2"), 120, seed=3)
        self.assertEqual(first[0], second[0])
        def lines(log):
            return [line for line in log.splitlines() if line.startswith("autoplay: ")]

        self.assertEqual(lines(first[1]), lines(second[1]))
        self.assertTrue(lines(first[1]))


if __name__ == "__main__":
    unittest.main()
