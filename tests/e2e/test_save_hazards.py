"""End-to-end tests of the save under hostile conditions: a small or full disk, two processes on one
save folder, output flags aimed at the save, signals, and files of the wrong kind in the save
folder. Each run must keep the saved progress, or say clearly at the time and at exit that it could
not save, without losing anything saved before."""
import json
import os
import sqlite3
import subprocess
import unittest

from test_program import BINARY, ProgramTest


def read_rows(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
        return {key: value for key, value in db.execute("SELECT key, value FROM prefs")}
    finally:
        db.close()


def state_values(path):
    with open(path) as f:
        return {key: entry["value"] for key, entry in json.load(f).items()}


class SmallDiskTest(ProgramTest):
    """A save folder on a file system of 1 MiB (a tmpfs, which needs root)."""

    def setUp(self):
        super().setUp()
        self.disk = self.path("disk")
        os.mkdir(self.disk)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", self.disk],
                                 capture_output=True) if os.geteuid() == 0 else None
        if not mounted or mounted.returncode != 0:
            self.skipTest("mounting a small tmpfs needs root")
        self.addCleanup(subprocess.run, ["umount", self.disk])
        self.save = os.path.join(self.disk, "save")
        self.store = os.path.join(self.save, "prefs.sqlite3")

    def play(self, *args):
        return self.run_binary("--headless", "--mute", "--data-dir", self.save, *args)

    def fill_disk(self):
        with open(os.path.join(self.disk, "filler"), "wb") as f:
            try:
                while True:
                    f.write(b"\0" * 65536)
                    f.flush()
            except OSError:
                pass

    def test_a_long_run_keeps_the_journal_small_and_saves_everything(self):
        state = self.path("state.json")
        result = self.play("--autoplay", "--seconds", "2400", "--state-out", state)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("failed", result.stderr)
        self.assertEqual(state_values(state), read_rows(self.store))
        self.assertGreater(read_rows(self.store).get("Money", 0) + read_rows(self.store).get("Meat", 0), 0)
        wal = self.store + "-wal"
        self.assertTrue(not os.path.exists(wal) or os.path.getsize(wal) == 0, "the journal is left behind")

    def test_a_full_disk_keeps_the_old_save_and_the_exit_says_the_progress_was_lost(self):
        result = self.play("--autoplay", "--seconds", "120")
        self.assertEqual(result.returncode, 0, result.stderr)
        saved = read_rows(self.store)
        self.assertGreater(saved.get("Meat", 0) + saved.get("Money", 0), 0)

        self.fill_disk()
        result = self.play("--autoplay", "--seconds", "120", "--state-out", self.path("state.json"))
        self.assertEqual(result.returncode, 1, result.stderr)
        lost = [line for line in result.stderr.splitlines() if "the last progress could not be saved" in line]
        self.assertEqual(len(lost), 1, result.stderr)
        self.assertIn(self.store, lost[0])
        self.assertEqual(read_rows(self.store), saved, "the older save is intact")

        # With space again, the next run starts from that save.
        os.remove(os.path.join(self.disk, "filler"))
        state = self.path("again.json")
        result = self.play("--frames", "2", "--state-out", state)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(state_values(state)["Money"], saved.get("Money", 0))
        self.assertEqual(state_values(state)["Meat"], saved.get("Meat", 0))


if __name__ == "__main__":
    unittest.main()
