"""End-to-end tests of the save under hostile conditions: a small or full disk, two processes on one
save folder, output flags aimed at the save, signals, and files of the wrong kind in the save
folder. Each run must keep the saved progress, or say clearly at the time and at exit that it could
not save, without losing anything saved before."""
import json
import os
import resource
import shutil
import signal
import socket
import sqlite3
import stat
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


class RunningProgramTest(ProgramTest):
    """Runs that play until stopped by a signal, so that a test acts while the game runs."""

    def saved(self, save):
        write_store(os.path.join(save, "prefs.sqlite3"), {"Money": (INT, 250), "IsFirstLaunch": (INT, 0), "Main": (INT, 1)})

    def start(self, save, *args):
        log = self.path("progress.log")
        if os.path.exists(log):
            os.remove(log)
        process = subprocess.Popen([BINARY, "--headless", "--verbose", "--mute", "--frames", "100000000", "--data-dir",
                                    save, "--log", log, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   text=True, env=program_environment(self.path("xdg")))
        self.addCleanup(lambda: process.poll() is None and process.kill())
        while process.poll() is None:
            with open(log) if os.path.exists(log) else open(os.devnull) as f:
                if "first game frame" in f.read():
                    break
            time.sleep(0.05)
        return process

    def stop(self, process):
        process.send_signal(signal.SIGTERM)
        _, errors = process.communicate(timeout=120)
        return process.returncode, errors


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


class SaveWatchedTest(RunningProgramTest):
    """The save deleted, its folder removed or the store replaced by an old backup while the game
    runs: the run writes its whole state to a new store at the path, says so once, and the next run
    starts from it."""

    def test_a_save_taken_away_during_the_run_is_written_again(self):
        for name in ["folder removed", "store deleted", "old backup put back"]:
            with self.subTest(case=name):
                save = self.path(f"save-{name}")
                state = self.path("state.json")
                store = os.path.join(save, "prefs.sqlite3")
                self.saved(save)
                backup = self.path("backup.sqlite3")
                shutil.copy(store, backup)
                process = self.start(save, "--autoplay", "--state-out", state)
                if name == "folder removed":
                    shutil.rmtree(save)
                elif name == "store deleted":
                    os.remove(store)
                else:
                    shutil.copy(backup, store + ".new")
                    os.replace(store + ".new", store)
                status, errors = self.stop(process)
                self.assertEqual(status, 128 + signal.SIGTERM, errors)
                lines = [line for line in errors.splitlines() if "was deleted or replaced while the game ran" in line]
                self.assertEqual(len(lines), 1, errors)
                self.assertIn("wrote the whole state of the game to a new store there", lines[0])
                self.assertEqual(read_rows(store), state_values(state))
                self.assertEqual(read_rows(store)["Money"], state_values(state)["Money"])
                self.assertNotIn("the last progress could not be saved", errors)


class NoFreeInodeTest(ProgramTest):
    """A save folder on a file system with no free inode left (a tmpfs, which needs root): the store
    cannot make its journal, and is read as a read-only one is."""

    def test_the_saved_values_are_read_when_no_journal_can_be_made(self):
        disk = self.path("disk")
        os.mkdir(disk)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m,nr_inodes=64", "tmpfs", disk],
                                 capture_output=True) if os.geteuid() == 0 else None
        if not mounted or mounted.returncode != 0:
            self.skipTest("mounting a small tmpfs needs root")
        self.addCleanup(subprocess.run, ["umount", disk])
        save = os.path.join(disk, "save")
        write_store(os.path.join(save, "prefs.sqlite3"), {"Money": (INT, 250), "IsFirstLaunch": (INT, 0), "Main": (INT, 1)})
        for n in range(1000):
            try:
                open(os.path.join(disk, f"filler{n}"), "w").close()
            except OSError:
                break
        state = self.path("state.json")
        result = self.run_binary("--headless", "--frames", "30", "--data-dir", save, "--state-out", state)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("its values are read, and the changes of this run are kept in memory only", result.stderr)
        self.assertEqual(state_values(state)["Money"], 250)
        self.assertNotIn("AppFirstLaunch", result.stderr)
        self.assertEqual(read_rows(os.path.join(save, "prefs.sqlite3"))["Money"], 250)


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


class OutputFileTest(RunningProgramTest):
    """Every file the program writes goes the same way: a temporary file made beside it that nothing
    waiting at its name can redirect, the folder checked again at the moment of writing, pipes and
    devices written in place and never replaced, no two outputs on one file, no blocking open, and a
    log that could not be written reported at exit."""

    def test_an_output_whose_road_leads_into_the_save_only_later_is_refused_when_written(self):
        save = self.path("save")
        self.saved(save)
        store = os.path.join(save, "prefs.sqlite3")
        for flag in ["--state-out", "--dump-objects"]:
            with self.subTest(flag=flag):
                later = self.path(f"later-{flag}")
                link = self.path(f"link-{flag}")
                os.symlink(os.path.join(later, "prefs.sqlite3"), link)  # dangling at the start
                process = self.start(save, flag, link)
                os.symlink(save, later)
                status, errors = self.stop(process)
                self.assertEqual(status, 128 + signal.SIGTERM, errors)
                self.assertIn(f"{link}: cannot write the file: it is in the save folder", errors)
                self.assertEqual(read_rows(store)["Money"], 250)

    def test_a_bind_mount_of_the_save_is_the_save(self):
        save, mount = self.path("save"), self.path("mount")
        os.mkdir(save)
        os.mkdir(mount)
        mounted = subprocess.run(["mount", "--bind", save, mount], capture_output=True) if os.geteuid() == 0 else None
        if not mounted or mounted.returncode != 0:
            self.skipTest("a bind mount needs root")
        self.addCleanup(subprocess.run, ["umount", mount])
        # Refused at the start, by the folder's identity: a path through the mount names no file there.
        target = os.path.join(mount, "prefs.sqlite3")
        result = self.run_binary("--headless", "--frames", "30", "--data-dir", save, "--state-out", target)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn(f'--state-out "{target}" is a file of the save folder', result.stderr)
        # A mount made after the start is caught when the file is written.
        self.saved(save)
        later = self.path("later")
        os.mkdir(later)
        process = self.start(save, "--state-out", os.path.join(later, "prefs.sqlite3"))
        subprocess.run(["mount", "--bind", save, later], check=True)
        self.addCleanup(subprocess.run, ["umount", later])
        status, errors = self.stop(process)
        self.assertEqual(status, 128 + signal.SIGTERM, errors)
        self.assertIn("cannot write the file: it is in the save folder", errors)
        self.assertEqual(read_rows(os.path.join(save, "prefs.sqlite3"))["Money"], 250)

    def test_nothing_waiting_at_a_temporary_name_is_written_through(self):
        save = self.path("save")
        self.saved(save)
        store = os.path.join(save, "prefs.sqlite3")
        state = self.path("state.json")
        # The renderer's program cache: a link and a FIFO at the temporary name it used to take.
        for make in [lambda p: os.symlink(store, p), os.mkfifo]:
            cache_temporary = os.path.join(save, "gl-programs.bin.tmp")
            make(cache_temporary)
            result = subprocess.run([BINARY, "--headless", "--frames", "3", "--data-dir", save, "--screenshot",
                                     self.path("shot.png")], capture_output=True, text=True, timeout=120,
                                    env=program_environment(self.path("xdg")))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read_rows(store)["Money"], 250)
            self.assertTrue(os.path.isfile(os.path.join(save, "gl-programs.bin")))
            os.remove(cache_temporary)
        # An exit file: a link at the temporary name the running process would take.
        process = self.start(save, "--state-out", state)
        for n in range(100):
            os.symlink(store, f"{state}.tmp-{process.pid}" + (f"-{n}" if n else ""))
        status, errors = self.stop(process)
        self.assertEqual(status, 128 + signal.SIGTERM, errors)
        self.assertEqual(read_rows(store)["Money"], 250)
        self.assertEqual(state_values(state)["Money"], 250)

    def test_pipes_and_devices_are_written_in_place_and_never_block(self):
        save = self.path("save")
        self.saved(save)
        # /dev/stdout as a pipe: the reader gets the JSON.
        result = self.run_binary("--headless", "--frames", "3", "--data-dir", save, "--state-out", "/dev/stdout")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(json.loads(result.stdout)["Money"]["value"], 250)
        # A FIFO with a reader gets the file and stays a FIFO.
        fifo = self.path("fifo")
        os.mkfifo(fifo)
        reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE)
        result = self.run_binary("--headless", "--frames", "3", "--data-dir", save, "--dump-objects", fifo)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(json.loads(reader.communicate(timeout=60)[0]))
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        # A FIFO nobody reads: an error at once, not a hang.
        for flag, status in [("--log", 2), ("--screenshot", 1), ("--state-out", 1), ("--dump-objects", 1)]:
            with self.subTest(flag=flag):
                result = self.run_binary("--headless", "--frames", "3", "--data-dir", save, flag, fifo)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn("no process reads it", result.stderr)
                self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        # A device node stays the device.
        if os.geteuid() == 0:
            device = self.path("null")
            os.mknod(device, stat.S_IFCHR | 0o666, os.makedev(1, 3))
            for flag in ["--state-out", "--dump-objects", "--log"]:
                result = self.run_binary("--headless", "--frames", "3", "--data-dir", save, flag, device)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(stat.S_ISCHR(os.lstat(device).st_mode), flag)

    def test_two_flags_on_one_file_are_refused_before_anything_is_written(self):
        save = self.path("save")
        script = self.write("script.txt", "0 key Escape\n")
        os.symlink(script, self.path("script-link"))
        out = self.path("out.json")
        for args in [["--input", script, "--log", script], ["--input", script, "--log", self.path("script-link")],
                     ["--state-out", out, "--dump-objects", out],
                     ["--state-out", out, "--dump-objects", os.path.join(self.dir, ".", "out.json")],
                     ["--dump-objects", out, "--screenshot", out], ["--log", out, "--state-out", out]]:
            with self.subTest(args=args):
                result = self.run_binary("--headless", "--frames", "3", "--data-dir", save, *args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertRegex(result.stderr, r'^huntfield: --[a-z-]+ and --[a-z-]+ name one file ".*"; give each its own\n$')
                with open(script) as f:
                    self.assertEqual(f.read(), "0 key Escape\n")
                self.assertFalse(os.path.exists(out))
        # A character device may take two outputs.
        self.headless("--frames", "3", "--data-dir", save, "--state-out", "/dev/null", "--dump-objects", "/dev/null")

    def test_a_log_that_cannot_be_written_ends_the_run_with_1(self):
        result = self.run_binary("--headless", "--frames", "3", "--data-dir", self.path("save"), "--log", "/dev/full")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn('huntfield: the log "/dev/full" is incomplete: a line could not be written (No space left on device)',
                      result.stderr)


class SignalTest(ProgramTest):
    """A signal ends a run as a normal stop: the frame finishes, the store commits, the exit files are
    written and the status is 128 + the signal's number."""

    def run_until_signal(self, sig, *extra, env=None, times=1):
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
        for _ in range(times):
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

    def test_the_same_signal_sent_twice_at_once_is_one_stop(self):
        # As `timeout` does: one to the process and one to its group.
        for sig in [signal.SIGTERM, signal.SIGINT]:
            with self.subTest(signal=sig.name):
                self.run_until_signal(sig, "--headless", times=2)

    def test_a_closed_console_pipe_is_a_failed_write_not_a_killed_run(self):
        save, state, log = self.path("save"), self.path("state.json"), self.path("log.txt")
        process = subprocess.Popen([BINARY, "--headless", "--verbose", "--mute", "--frames", "100000000", "--data-dir",
                                    save, "--state-out", state, "--log", log], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, env=program_environment(self.path("xdg")))
        process.stderr.read(1)
        process.stderr.close()  # as `2>&1 | head -c1` does
        while not self.logged(log, "first game frame"):
            self.assertIsNone(process.poll())
            time.sleep(0.05)
        process.send_signal(signal.SIGTERM)  # its line goes to the closed pipe
        self.assertEqual(process.wait(timeout=60), 128 + signal.SIGTERM)
        self.assertEqual(state_values(state), read_rows(os.path.join(save, "prefs.sqlite3")))
        # Without a signal, the lost console lines end the run with 1.
        process = subprocess.Popen([BINARY, "--headless", "--verbose", "--mute", "--frames", "600", "--data-dir", save,
                                    "--state-out", state], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   env=program_environment(self.path("xdg")))
        process.stderr.read(1)
        process.stderr.close()
        self.assertEqual(process.wait(timeout=60), 1)
        self.assertEqual(state_values(state), read_rows(os.path.join(save, "prefs.sqlite3")))

    def test_the_file_size_limit_is_a_failed_write_not_a_killed_run(self):
        save, dump, state = self.path("save"), self.path("objects.json"), self.path("state.json")
        write_store(os.path.join(save, "prefs.sqlite3"), {"Money": (INT, 250), "IsFirstLaunch": (INT, 0), "Main": (INT, 1)})
        result = subprocess.run([BINARY, "--headless", "--mute", "--frames", "30", "--data-dir", save, "--dump-objects",
                                 dump, "--state-out", state], capture_output=True, text=True, timeout=120,
                                env=program_environment(self.path("xdg")),
                                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (16384, 16384)))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(f"{dump}: cannot write the file: File too large", result.stderr)
        self.assertFalse(os.path.exists(dump))
        self.assertEqual(state_values(state)["Money"], 250)
        self.assertEqual(read_rows(os.path.join(save, "prefs.sqlite3"))["Money"], 250)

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
