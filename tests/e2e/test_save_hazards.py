"""End-to-end tests of the save under hostile conditions: a small or full disk, two processes on one
save folder, output flags aimed at the save, signals, and files of the wrong kind in the save
folder. Each run must keep the saved progress, or say clearly at the time and at exit that it could
not save, without losing anything saved before."""
import json
import os
import shutil
import signal
import socket
import sqlite3
import subprocess
import threading
import time
import unittest

from e2e_support import BINARY, FLOAT, INT, program_environment, state_values, write_store
from test_program import ProgramTest


def read_rows(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
        return {key: value for key, value in db.execute("SELECT key, value FROM prefs")}
    finally:
        db.close()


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
        return self.run_binary("--headless", "--verbose", "--mute", "--data-dir", self.save, *args)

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


class TwoProcessesTest(ProgramTest):
    """Two runs started at the same moment on one save folder. Neither reaches its frame limit by itself, so
    the winner holds the save until the loser has answered; only then is the winner stopped by a
    signal. The outcome depends on the lock alone, never on how fast either run is."""

    def start(self, save, state, log):
        environment = program_environment(self.path("xdg"))
        return subprocess.Popen([BINARY, "--headless", "--verbose", "--mute", "--frames", "100000000", "--data-dir", save,
                                 "--state-out", state],
                                stdout=subprocess.DEVNULL, stderr=log, text=True, env=environment)

    def race(self, save):
        """Returns [(status, log, state or None)] of the loser, then of the winner."""
        states = [self.path("a.json"), self.path("b.json")]
        logs = [self.path("a.log"), self.path("b.log")]
        for path in states + logs:
            if os.path.exists(path):
                os.remove(path)
        runs = []
        for state, log in zip(states, logs):
            with open(log, "w") as f:
                runs.append(self.start(save, state, f))
        self.addCleanup(lambda: [run.kill() for run in runs if run.poll() is None])
        # The first run to end is the one that could not have the save (or a failure either way).
        ended = threading.Event()
        for run in runs:
            threading.Thread(target=lambda run=run: (run.wait(), ended.set()), daemon=True).start()
        self.assertTrue(ended.wait(timeout=120), "neither run ended")
        first = next(i for i, run in enumerate(runs) if run.poll() is not None)
        order = [first, 1 - first]
        if runs[order[1]].poll() is None:
            runs[order[1]].send_signal(signal.SIGTERM)
        results = []
        for i in order:
            runs[i].wait(timeout=120)
            with open(logs[i]) as f:
                log = f.read()
            results.append((runs[i].returncode, log, state_values(states[i]) if os.path.exists(states[i]) else None))
        return results

    def test_exactly_one_gets_the_save_and_the_other_says_it_is_in_use(self):
        for round in range(4):
            with self.subTest(round=round):
                save = self.path(f"save{round}")
                fresh = round % 2 == 0
                if not fresh:
                    write_store(os.path.join(save, "prefs.sqlite3"), {"Money": (INT, 250), "IsFirstLaunch": (INT, 0), "Main": (INT, 1)})
                (status, log, _), winner = self.race(save)
                self.assertEqual(status, 1, log)
                self.assertIn(f'huntfield: the save in "{save}" is in use by another huntfield', log)
                self.assertNotIn("AppFirstLaunch", log)
                self.assertNotIn("AppLaunch", log)
                self.assertNotIn("database is locked", log)
                status, log, state = winner
                self.assertEqual(status, 128 + signal.SIGTERM, log)
                self.assertNotIn("database is locked", log)
                self.assertEqual("AppFirstLaunch" in log, fresh, log)
                if not fresh:
                    self.assertEqual(state["Money"], 250)
                self.assertEqual(read_rows(os.path.join(save, "prefs.sqlite3")), state)


class OutputIntoTheSaveTest(ProgramTest):
    """Every output flag, aimed at a file of the save folder by any road, is refused before anything
    is opened: exit 2, one line, and the save folder byte for byte as it was."""

    def snapshot(self, folder):
        found = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                found[name] = f.read()
        return found

    def test_every_output_flag_aimed_at_the_save_is_refused(self):
        save = self.path("save")
        self.headless("--frames", "2", "--data-dir", save)
        with open(os.path.join(save, "analytics.jsonl"), "w") as f:
            f.write('{"t": "2026-01-01T00:00:00Z", "event": "AppFirstLaunch"}\n')
        store = os.path.join(save, "prefs.sqlite3")
        os.symlink(store, self.path("link-to-store"))
        os.symlink(os.path.join(save, "new.json"), self.path("dangling-link"))
        os.link(store, self.path("hard-link-to-store"))
        os.symlink(save, self.path("link-to-save"))
        targets = [store, store + "-wal", os.path.join(save, "analytics.jsonl"), os.path.join(save, "new.json"),
                   os.path.join(save, "..", "save", "prefs.sqlite3"), self.path("link-to-store"),
                   self.path("dangling-link"), self.path("hard-link-to-store"),
                   os.path.join(self.path("link-to-save"), "prefs.sqlite3"), save]
        before = self.snapshot(save)
        for flag in ["--log", "--state-out", "--dump-objects", "--screenshot"]:
            for target in targets:
                with self.subTest(flag=flag, target=target):
                    result = self.run_binary("--headless", "--verbose", "--frames", "2", "--data-dir", save, flag, target)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(result.stderr.strip(),
                                     f'huntfield: {flag} "{target}" is a file of the save folder "{save}"; '
                                     "write it somewhere else")
                    self.assertEqual(self.snapshot(save), before)
        # The default save folder counts the same.
        default_save = self.path("xdg/huntfield")
        self.headless("--frames", "2")
        result = self.run_binary("--headless", "--verbose", "--frames", "2", "--state-out",
                                 os.path.join(default_save, "prefs.sqlite3"))
        self.assertEqual(result.returncode, 2, result.stderr)
        # A file beside the save folder is fine.
        self.headless("--frames", "2", "--data-dir", save, "--state-out", self.path("save.json"))


class ExitFilesTest(ProgramTest):
    def test_values_json_cannot_hold_are_written_in_their_documented_form(self):
        save = self.path("save")
        bad_key = b"Bad\xff".decode("latin-1")
        write_store(os.path.join(save, "prefs.sqlite3"), {"Money": (INT, 250), "Nan": (FLOAT, None),
                                                          "Inf": (FLOAT, float("inf")),
                                                          "MinusInf": (FLOAT, float("-inf"))})
        db = sqlite3.connect(os.path.join(save, "prefs.sqlite3"))
        db.text_factory = bytes
        db.execute("INSERT INTO prefs VALUES (CAST(? AS TEXT), 0, 5)", (b"Bad\xff",))
        db.execute("INSERT INTO prefs VALUES ('Text', 2, CAST(? AS TEXT))", (b"caf\xc3",))
        db.commit()
        db.close()
        state = self.path("state.json")
        self.headless("--frames", "2", "--data-dir", save, "--state-out", state)
        with open(state, encoding="utf-8") as f:  # strict: valid UTF-8 and valid JSON
            entries = json.load(f)
        self.assertEqual(entries["Money"]["value"], 250)
        self.assertEqual(entries["Nan"], {"type": "float", "value": "NaN"})
        self.assertEqual(entries["Inf"]["value"], "Infinity")
        self.assertEqual(entries["MinusInf"]["value"], "-Infinity")
        self.assertEqual(entries["Bad\ufffd [426164ff]"], {"type": "int", "value": 5, "keyBytes": "426164ff"})
        self.assertEqual(entries["Text"], {"type": "string", "value": "caf\ufffd", "valueBytes": "636166c3"})
        self.assertNotIn(bad_key, entries)

    def test_each_exit_file_is_written_on_its_own(self):
        save, state, dump = self.path("save"), self.path("state.json"), self.path("objects.json")
        for broken, kept in [("--dump-objects", "--state-out"), ("--state-out", "--dump-objects")]:
            with self.subTest(broken=broken):
                for path in (state, dump):
                    with open(path, "w") as f:
                        f.write("old")
                missing = self.path("missing/out.json")
                result = self.run_binary("--headless", "--verbose", "--frames", "2", "--data-dir", save, broken, missing,
                                         kept, state if kept == "--state-out" else dump)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(f"{missing}: cannot write the file", result.stderr)
                self.assertIn("huntfield stopped after 2 frames", result.stderr)
                with open(state if kept == "--state-out" else dump) as f:
                    json.load(f)
                self.assertEqual([name for name in os.listdir(self.dir) if ".tmp-" in name], [])


class SignalTest(ProgramTest):
    """A signal ends a run as a normal stop: the frame finishes, the store commits, the exit files are
    written and the status is 128 + the signal's number."""

    def run_until_signal(self, sig, *extra, env=None):
        save, state, log = self.path("save"), self.path("state.json"), self.path("log.txt")
        for path in (state, log):
            if os.path.exists(path):
                os.remove(path)
        environment = program_environment(self.path("xdg"), env)
        process = subprocess.Popen([BINARY, "--verbose", "--mute", "--autoplay", "--frames", "100000000", "--data-dir", save,
                                    "--state-out", state, "--dump-objects", self.path("objects.json"),
                                    "--log", log, *extra],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=environment)
        # The signal goes in once the game plays; how long that takes does not matter.
        while process.poll() is None and not self.logged(log, "first game frame"):
            time.sleep(0.05)
        self.assertIsNone(process.poll(), "the run ended before the signal")
        process.send_signal(sig)
        _, errors = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 128 + sig, errors)
        self.assertIn(f"huntfield: {signal.Signals(sig).name} received; stopping", errors)
        self.assertRegex(errors, r"huntfield stopped after \d+ frames")
        with open(self.path("objects.json")) as f:
            self.assertTrue(json.load(f))
        self.assertEqual(state_values(state), read_rows(os.path.join(save, "prefs.sqlite3")))
        return errors

    def logged(self, log, text):
        if not os.path.exists(log):
            return False
        with open(log) as f:
            return text in f.read()

    def test_headless_runs_stop_normally_on_every_stop_signal(self):
        for sig in [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT]:
            with self.subTest(signal=sig.name):
                self.run_until_signal(sig, "--headless")

    def test_a_windowed_run_stops_normally_on_every_stop_signal(self):
        if not shutil.which("Xvfb"):
            self.skipTest("no Xvfb")
        read, write = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x1400x24", "-nolisten", "tcp"],
                                  pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        with os.fdopen(read) as f:
            display = ":" + f.readline().strip()
        for sig in [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT]:
            with self.subTest(signal=sig.name):
                errors = self.run_until_signal(sig, env={"DISPLAY": display, "SDL_VIDEODRIVER": "x11"})
                self.assertNotIn("running headless", errors)


class UmaskTest(ProgramTest):
    def test_a_restrictive_umask_does_not_make_the_next_run_start_from_nothing(self):
        save = self.path("save")
        environment = program_environment(self.path("xdg"))
        states = []
        for run in range(2):
            state = self.path(f"state{run}.json")
            result = subprocess.run([BINARY, "--headless", "--verbose", "--mute", "--autoplay", "--seconds", "120", "--seed",
                                     str(run + 1), "--data-dir", save, "--state-out", state],
                                    capture_output=True, text=True, timeout=120, env=environment,
                                    preexec_fn=lambda: os.umask(0o222))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertNotIn("Preference store", result.stderr)
            self.assertNotIn("Analytics: cannot write", result.stderr)
            states.append(state_values(state))
        self.assertGreater(states[0].get("Money", 0) + states[0].get("Meat", 0), 0)
        self.assertEqual(states[1]["IsFirstLaunch"], 0)
        self.assertLessEqual(set(states[0]), set(states[1]), "the second run started from the first one's save")
        for name in os.listdir(save):
            self.assertTrue(os.stat(os.path.join(save, name)).st_mode & 0o200, name)
        self.assertTrue(os.stat(save).st_mode & 0o200)


class NotAFileTest(ProgramTest):
    """A FIFO, a socket or a device in place of a file of the save folder never holds the game up:
    the run plays its frames, says what it found, and keeps the saved progress."""

    def make_fifo(self, path):
        os.mkfifo(path)

    def make_socket(self, path):
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(path)
        self.addCleanup(server.close)

    def make_device(self, path):
        os.symlink("/dev/zero", path)

    def test_no_save_folder_file_of_the_wrong_kind_blocks_or_loses_the_save(self):
        for name in ["analytics.jsonl", "prefs.sqlite3-wal", "prefs.sqlite3-journal", "prefs.sqlite3"]:
            for make in [self.make_fifo, self.make_socket, self.make_device]:
                with self.subTest(file=name, kind=make.__name__):
                    save = self.path(f"save-{name}-{make.__name__}")
                    write_store(os.path.join(save, "prefs.sqlite3"), {"Money": (INT, 250), "IsFirstLaunch": (INT, 0)})
                    target = os.path.join(save, name)
                    if name == "prefs.sqlite3":
                        os.rename(target, target + ".real")
                    make(target)
                    state = self.path("state.json")
                    result = self.run_binary("--headless", "--verbose", "--frames", "30", "--data-dir", save, "--state-out", state)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertIn("huntfield stopped after 30 frames", result.stderr)
                    if name == "analytics.jsonl":
                        self.assertIn(f'Analytics: cannot write "{target}" (not a regular file)', result.stderr)
                    elif name == "prefs.sqlite3":
                        self.assertIn(f'Preference store: "{target}" is damaged (not a regular file); moved it to',
                                      result.stderr)
                    else:
                        self.assertIn(f'Preference store: "{target}" is not a regular file; moved it to', result.stderr)
                    if name != "prefs.sqlite3":
                        self.assertEqual(state_values(state)["Money"], 250)
                        self.assertEqual(read_rows(os.path.join(save, "prefs.sqlite3"))["Money"], 250)


if __name__ == "__main__":
    unittest.main()
