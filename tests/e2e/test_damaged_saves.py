"""End-to-end tests of damaged saves: a store file truncated, overwritten, replaced by a folder, made
read-only, or with a guarded value edited outside the game. Every run must still play (its frames
run) and keep what was saved: a damaged file is moved aside, not deleted, and an intact read-only
one is read where it is (the run then says at exit, with status 1, that it could not save)."""
import glob
import json
import os
import random
import re
import shutil
import sqlite3
import stat
import subprocess
import tempfile
import time
import unittest

from e2e_support import BINARY, FLOAT, INT, STRING, guard_digest, program_environment, read_store, write_store

SAVED = {"Money": (INT, 250), "Meat": (INT, 7), "Main": (INT, 1), "Chicken": (INT, 1), "MusicVolume": (FLOAT, 0.5)}
FRAMES = 30


class DamagedSaveTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="huntfield-damaged-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.save = os.path.join(self.dir, "save")
        os.mkdir(self.save)
        self.store = os.path.join(self.save, "prefs.sqlite3")

    def play(self, status=0, env=None):
        """Runs the game headless on the save folder; returns (log lines, saved state at exit)."""
        state = os.path.join(self.dir, "state.json")
        environment = program_environment(os.path.join(self.dir, "xdg"), env)
        result = subprocess.run([BINARY, "--headless", "--verbose", "--frames", str(FRAMES), "--data-dir", self.save,
                                 "--state-out", state], capture_output=True, text=True, timeout=60,
                                env=environment)
        self.assertEqual(result.returncode, status, result.stderr)
        output = result.stdout + result.stderr
        self.assertIn(f"huntfield stopped after {FRAMES} frames", output)
        with open(state) as f:
            return output, json.load(f)

    def damaged_copies(self):
        return glob.glob(self.store + ".damaged-*")

    def assert_moved_aside(self, output, reason):
        """One error line names the file and the reason; the damaged file is kept beside it."""
        self.assertRegex(output, rf'Preference store: "{re.escape(self.store)}" is damaged \({reason}\); moved it to '
                                 rf'"{re.escape(self.store)}\.damaged-\d{{8}}T\d{{6}}Z" and started a fresh store')
        copies = self.damaged_copies()
        self.assertEqual(len(copies), 1, copies)
        return copies[0]

    def assert_fresh_store_saves(self, state):
        """The new store is a file the next run reads: the game's start-up keys are in it."""
        self.assertEqual(state["Main"], {"type": "int", "value": 1})
        self.assertNotIn("Money", state)
        self.assertEqual(read_store(self.store)["Main"], (INT, 1))

    def test_unreadable_files_are_kept_aside_and_the_game_starts_fresh(self):
        def truncate(path):
            with open(path, "r+b") as f:
                f.truncate(os.path.getsize(path) // 2 + 100)

        def random_bytes(path):
            with open(path, "wb") as f:
                f.write(os.urandom(8192))

        def garbage_page(path):
            # A valid header over a scrambled b-tree page: SQLite opens it and the check fails.
            with open(path, "r+b") as f:
                f.seek(4096 + 8)
                f.write(os.urandom(2000))

        for damage, reason in [(truncate, r"[^)]*"), (random_bytes, r"[^)]*"), (garbage_page, r"[^)]*")]:
            with self.subTest(damage=damage.__name__):
                for path in glob.glob(self.store + "*"):
                    os.remove(path)
                write_store(self.store, SAVED)
                damage(self.store)
                with open(self.store, "rb") as f:
                    damaged_bytes = f.read()
                output, state = self.play()
                copy = self.assert_moved_aside(output, reason)
                with open(copy, "rb") as f:
                    self.assertEqual(f.read(), damaged_bytes, "the damaged copy is byte for byte the file")
                self.assert_fresh_store_saves(state)

    def test_rows_another_tool_broke_cost_only_those_rows(self):
        cases = [("UPDATE prefs SET value = 'lots' WHERE key = 'Money'", "Money"),
                 ("UPDATE prefs SET value = 1 WHERE key = 'MusicVolume'", "MusicVolume"),
                 ("UPDATE prefs SET type = 7 WHERE key = 'Meat'", "Meat"),
                 ("ALTER TABLE prefs ADD COLUMN note TEXT", None)]
        for sql, broken in cases:
            with self.subTest(sql=sql):
                for path in glob.glob(self.store + "*"):
                    os.remove(path)
                write_store(self.store, SAVED)
                db = sqlite3.connect(self.store)
                db.execute(sql)
                db.commit()
                db.close()
                output, state = self.play()
                self.assert_moved_aside(output, r".*")
                self.assertRegex(output, r"started a fresh store with the \d+ values it held")
                for key, (kind, value) in SAVED.items():
                    if key != broken:
                        self.assertEqual(state[key]["value"], value, key)
                self.assertEqual(read_store(self.store)["Chicken"], (INT, 1))

    def test_a_kill_at_any_moment_of_a_rescue_loses_no_value(self):
        # Whenever the kill lands (before, during or after the rescue of a store another tool added
        # a table to), the next run starts from the saved values: the invariant holds for every
        # moment.
        environment = program_environment(os.path.join(self.dir, "xdg"))
        moments = random.Random(29)
        for kill in range(40):
            for path in glob.glob(self.store + "*"):
                os.remove(path)
            write_store(self.store, SAVED)
            db = sqlite3.connect(self.store)
            db.execute("CREATE TABLE extra (x)")
            db.commit()
            db.close()
            process = subprocess.Popen([BINARY, "--headless", "--frames", "100000000", "--data-dir", self.save],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
            time.sleep(moments.uniform(0, 0.08))
            process.kill()
            process.wait(timeout=60)
            with self.subTest(kill=kill):
                _, state = self.play()
                self.assertEqual(state["Money"]["value"], 250)
                self.assertEqual(state["Chicken"]["value"], 1)

    def test_a_folder_in_place_of_the_file_is_moved_aside_with_its_contents(self):
        os.mkdir(self.store)
        with open(os.path.join(self.store, "keep.txt"), "w") as f:
            f.write("mine")
        output, state = self.play()
        copy = self.assert_moved_aside(output, "not a regular file")
        with open(os.path.join(copy, "keep.txt")) as f:
            self.assertEqual(f.read(), "mine")
        self.assert_fresh_store_saves(state)

    def test_an_intact_read_only_file_is_read_and_left_in_place(self):
        write_store(self.store, SAVED)
        os.chmod(self.store, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        with open(self.store, "rb") as f:
            saved_bytes = f.read()
        output, state = self.play(status=1)
        self.assertIn(f'Preference store: "{self.store}" cannot be written (the file is read-only); its values are '
                      "read, and the changes of this run are kept in memory only", output)
        self.assertIn(f'huntfield: the last progress could not be saved: "{self.store}" cannot be written', output)
        self.assertEqual(self.damaged_copies(), [])
        for key, (kind, value) in SAVED.items():
            self.assertEqual(state[key]["value"], value, key)
        with open(self.store, "rb") as f:
            self.assertEqual(f.read(), saved_bytes)

    def test_a_read_only_file_is_read_when_the_temporary_folder_is_missing(self):
        write_store(self.store, SAVED)
        os.chmod(self.store, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        os.chmod(self.save, 0o555)  # nothing can be made beside it either (but by root)
        self.addCleanup(os.chmod, self.save, 0o755)
        missing = os.path.join(self.dir, "no-such-folder")
        output, state = self.play(status=1, env={"TMPDIR": missing})
        self.assertIn(f'Preference store: the temporary folder "{missing}" (No such file or directory) cannot be used; '
                      'reading the store in', output)
        for key, (kind, value) in SAVED.items():
            self.assertEqual(state[key]["value"], value, key)

    def test_a_read_only_damaged_file_is_still_kept_aside(self):
        with open(self.store, "wb") as f:
            f.write(b"Money=250\n" * 100)
        os.chmod(self.store, stat.S_IRUSR)
        output, state = self.play()
        copy = self.assert_moved_aside(output, r"[^)]*")
        self.assertEqual(stat.S_IMODE(os.stat(copy).st_mode) & 0o222, 0, "the copy keeps its permissions")
        self.assert_fresh_store_saves(state)

    def test_an_edited_guarded_value_leaves_the_other_keys_and_its_records_alone(self):
        salt = 3
        saved = dict(SAVED)
        saved["Money_encryption_check"] = (STRING, guard_digest("int", salt, "250"))
        saved["Money_used_key"] = (INT, salt)
        write_store(self.store, saved)
        db = sqlite3.connect(self.store)
        db.execute("UPDATE prefs SET value = 999999 WHERE key = 'Money'")  # edited outside the game
        db.commit()
        db.close()

        output, state = self.play()
        self.assertNotIn("is damaged", output)
        self.assertEqual(self.damaged_copies(), [])
        for key in ["Meat", "Main", "Chicken", "MusicVolume", "Money_encryption_check", "Money_used_key"]:
            kind, value = saved[key]
            self.assertEqual(state[key]["value"], value, key)
        # The edit is detectable afterwards: the stored digest no longer matches the value.
        stored = read_store(self.store)
        self.assertEqual(stored["Money"], (INT, 999999))
        self.assertNotEqual(stored["Money_encryption_check"][1], guard_digest("int", salt, "999999"))
        self.assertEqual(stored["Money_encryption_check"][1], guard_digest("int", salt, "250"))

    def test_a_damaged_store_is_moved_aside_once_and_the_next_run_keeps_the_new_save(self):
        with open(self.store, "wb") as f:
            f.write(b"not a database at all" * 100)
        first, _ = self.play()
        self.assert_moved_aside(first, r"[^)]*")
        second, state = self.play()
        self.assertNotIn("Preference store", second)
        self.assertEqual(len(self.damaged_copies()), 1)
        self.assertEqual(state["Main"], {"type": "int", "value": 1})


if __name__ == "__main__":
    unittest.main()
