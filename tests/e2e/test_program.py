"""End-to-end tests of the huntfield binary: its flags, exit codes and output files."""
import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest

from e2e_support import BINARY, ROOT, program_environment


FLAGS = ["--headless", "--frames", "--seconds", "--seed", "--data-dir", "--input", "--autoplay", "--screenshot",
         "--screenshot-frame", "--state-out", "--dump-objects", "--stats", "--log", "--mute", "--debug-draw",
         "--width", "--height", "--render-scale", "--safe-area", "--verbose", "--version", "--help"]

OBJECT_KEYS = {"name": str, "tag": str, "layer": int, "active": bool, "persistent": bool, "scene": str,
               "position": list, "components": list, "children": list}
UI_KEYS = {"screenRect", "drawn", "drawOrder", "inkRect", "textPixels", "text"}


def walk(objects):
    """Every object of a dumped tree, depth first."""
    for o in objects:
        yield o
        yield from walk(o["children"])


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(huntfield VERSION ([0-9.]+)", f.read()).group(1)


class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="huntfield-e2e-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_binary(self, *args, binary=BINARY, env=None):
        return subprocess.run([binary, *args], capture_output=True, text=True, timeout=120,
                              env=program_environment(self.path("xdg"), env))

    def headless(self, *args):
        result = self.run_binary("--headless", *args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)
        return self.path(name)

    def stats(self, stdout):
        figures = dict(re.findall(r"^(frames|frame time [a-z0-9 ]+): ([0-9.]+)(?: ms)?$", stdout, re.M))
        self.assertEqual(set(figures), {"frames", "frame time median", "frame time 95th percentile",
                                        "frame time max"}, stdout)
        return {key: float(value) for key, value in figures.items()}


class CommandLineTest(ProgramTest):
    def test_help_lists_every_flag_and_exits_0(self):
        result = self.run_binary("--help")
        self.assertEqual(result.returncode, 0)
        for flag in FLAGS:
            self.assertRegex(result.stdout, rf"(^|[\s,]){re.escape(flag)}\b", flag)

    def test_version_prints_the_project_version(self):
        result = self.run_binary("--version")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, f"huntfield {project_version()}\n")

    def test_help_aligns_its_columns_and_names_the_controls_and_the_save_folder(self):
        result = self.run_binary("--help")
        described = [re.match(r"^(  \S.*?\s{2,})\S", line) for line in result.stdout.splitlines()]
        columns = {len(match.group(1)) for match in described if match}
        self.assertGreaterEqual(len([match for match in described if match]), len(FLAGS) + 5)
        self.assertEqual(len(columns), 1, result.stdout)
        self.assertIn("Controls:", result.stdout)
        self.assertIn("WASD or arrow keys", result.stdout)
        self.assertIn("Escape", result.stdout)
        self.assertIn(self.path("xdg/huntfield"), result.stdout)

    def test_a_bad_flag_prints_one_line_and_exits_2(self):
        # Numbers out of range are refused, never wrapped or cut; an empty path is no path.
        cases = [["--bogus"], ["--frames"], ["--frames", "ten"], ["--frames", "-1"], ["--seconds", "-2"],
                 ["--width", "0"], ["--render-scale", "0.5"], ["--render-scale", "fast"], ["--render-scale", "inf"], ["--safe-area", "nan,0,0,0"], ["--safe-area", "1,2"], ["--screenshot-frame", "3"],
                 ["stray-argument"],
                 ["--seconds", "inf"], ["--seconds", "nan"], ["--seconds", "1e18"], ["--frames", str(2 ** 64 + 1)],
                 ["--frames", str(2 ** 63)], ["--seed", "-1"], ["--seed", str(2 ** 64)], ["--width", str(2 ** 32 + 720)],
                 ["--state-out", ""], ["--dump-objects", ""], ["--log", ""], ["--data-dir", ""], ["--input", ""],
                 ["--screenshot", ""], ["--frames", "1\n2"]]
        for args in cases:
            with self.subTest(args=args):
                result = self.run_binary("--headless", *args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertRegex(result.stderr, r"^huntfield: [^\n]+; see --help\n$")
                self.assertEqual(result.stdout, "")

    def test_a_save_folder_path_too_long_for_the_store_is_refused_before_the_first_scene(self):
        folder = os.path.join(self.dir, *["d" * 200] * 3)
        result = self.run_binary("--headless", "--verbose", "--frames", "3", "--data-dir", folder)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn("has too long a path to hold the save (at most 480 bytes)", result.stderr)
        self.assertNotIn("started", result.stderr)
        self.assertFalse(os.path.exists(folder))

    def test_a_line_break_in_a_path_cannot_forge_a_console_line(self):
        folder = self.path("save\nhuntfield: forged")
        for args in [["--data-dir", folder, "--state-out", os.path.join(folder, "x.json")],
                     ["--data-dir", self.path("save"), "--log", self.path("no\nfolder/log.txt")]]:
            with self.subTest(args=args):
                result = self.run_binary("--headless", "--frames", "3", *args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn("\\n", result.stderr)

    def test_headless_screenshot_draws_the_loading_screen(self):
        shot = self.path("shot.png")
        result = self.run_binary("--headless", "--frames", "10", "--screenshot", shot, "--screenshot-frame", "0")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(shot, "rb") as f:
            png = f.read()
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", png[16:24])
        self.assertEqual((width, height), (720, 1280))


class BadAssetsTest(ProgramTest):
    def assets_with(self, replaced):
        """An assets folder that links to the real one except for the files in `replaced`."""
        root = self.path("assets")
        source = os.path.join(ROOT, "assets")
        for folder, _, files in os.walk(source):
            relative = os.path.relpath(folder, source)
            os.makedirs(os.path.join(root, relative), exist_ok=True)
            for name in files:
                key = os.path.normpath(os.path.join(relative, name))
                target = os.path.join(root, key)
                if key in replaced:
                    if replaced[key] is not None:  # None leaves the file out
                        with open(target, "w") as f:
                            f.write(replaced[key])
                else:
                    os.symlink(os.path.join(folder, name), target)
        return root

    def test_a_bad_game_scene_prefab_or_resource_ends_the_run_with_1_and_one_message(self):
        cases = {"scenes/Game.json": '{"objects": [', "prefabs/Coin.json": '{"name": 1}',
                 "resources/CameraAspectDefault.json": "["}
        for name, text in cases.items():
            with self.subTest(name=name):
                shutil.rmtree(self.path("assets"), ignore_errors=True)
                assets = self.assets_with({name: text})
                result = self.run_binary("--headless", "--frames", "300", "--data-dir", self.path("save"),
                                         env={"HUNTFIELD_ASSETS": assets})
                self.assertEqual(result.returncode, 1, result.stderr)
                mentions = [line for line in result.stderr.splitlines() if name in line]
                self.assertEqual(len(mentions), 1, result.stderr)
                self.assertNotIn("stopped after 300 frames", result.stderr)

    def test_without_a_settings_record_the_run_says_why_and_exits_1(self):
        assets = self.assets_with({"resources/OrvaneSettings.json": None})
        result = self.run_binary("--headless", "--frames", "300", "--data-dir", self.path("save"),
                                 env={"HUNTFIELD_ASSETS": assets})
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("OrvaneSettings.json is missing, so there is no first scene to load", result.stderr)


class RequestedOutputTest(ProgramTest):
    def test_a_screenshot_that_is_not_written_is_an_error(self):
        cases = [(["--screenshot", "/dev/full"], "/dev/full: cannot write PNG: No space left on device"),
                 (["--screenshot", self.path("late.png"), "--screenshot-frame", "50"],
                  "no screenshot written to " + self.path("late.png") + ": the run stopped after 10 frames"),
                 (["--screenshot", self.path("absent/shot.png")], "cannot write PNG")]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.run_binary("--headless", "--frames", "10", "--data-dir", self.path("save"), *args)
                self.assertEqual(result.returncode, 1, result.stderr)
                errors = [line for line in result.stderr.splitlines() if "PNG" in line or "screenshot" in line]
                self.assertEqual(len(errors), 1, result.stderr)
                self.assertIn(message, errors[0])
        self.assertFalse(os.path.exists(self.path("late.png")))
        self.assertTrue(os.path.exists("/dev/full"))


class InputScriptTest(ProgramTest):
    def test_malformed_line_names_file_and_line_and_exits_2(self):
        cases = {"0 down 10 20\n# fine so far\n\n4 wiggle 3\n": 4, "0 key nosuchkey\n": 1,
                 "3 up\n1 up\n": 2, "0 joystick 0.5\n": 1, "0 down 10 20\n1 move 3e38 20\n": 2,
                 "0 down -1e39 0\n": 1}
        for text, line in cases.items():
            with self.subTest(text=text):
                script = self.write("input.txt", text)
                result = self.run_binary("--headless", "--frames", "5", "--input", script)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(f"{script}:{line}: ", result.stderr)

    def test_text_from_the_script_reaches_the_terminal_escaped_and_cut(self):
        with open(self.path("bom.txt"), "wb") as f:
            f.write(b"\xef\xbb\xbf0 up\n")
        self.headless("--frames", "2", "--input", self.path("bom.txt"))
        cases = {"0 \x1b[2J\x1b]0;owned\x07 1\n": "\\x1b[2J\\x1b]0;owned\\x07",
                 "0 key " + "k" * 4000 + "\n": "unknown key \"" + "k" * 64 + "\"..."}
        for text, shown in cases.items():
            with self.subTest(text=text[:20]):
                script = self.write("input.txt", text)
                result = self.run_binary("--headless", "--frames", "2", "--input", script, "--log", self.path("log.txt"))
                self.assertEqual(result.returncode, 2)
                self.assertIn(shown, result.stderr)
                self.assertNotIn("\x1b", result.stderr)
                self.assertLess(len(result.stderr), 1000)

    def test_a_drag_far_off_screen_keeps_every_position_finite(self):
        # Pressed on the joystick area once the game scene runs, then dragged a million pixels away.
        script = self.write("input.txt", "100 down 360 1000\n101 move 999999 -999999\n160 move -999999 1000\n")
        dump = self.path("objects.json")
        self.headless("--frames", "220", "--input", script, "--dump-objects", dump)
        with open(dump) as f:
            text = f.read()
        self.assertNotRegex(text, r"(?i)nan|inf")
        positions = []

        def walk(o):
            positions.extend(o["position"])
            for child in o["children"]:
                walk(child)
        for root in json.loads(text):
            walk(root)
        self.assertTrue(all(abs(v) < 1e7 for v in positions))

    def test_a_script_that_is_not_a_bounded_regular_file_exits_2_naming_it(self):
        os.mkdir(self.path("folder"))
        long_line = self.write("long.txt", "0 up\n" + "1 key " + "x" * 100000 + "\n")
        cases = {self.path("absent.txt"): "file not found", "/dev/zero": "it is a device",
                 self.path("folder"): "it is a folder", long_line: ":2: line longer than 4096 bytes"}
        for script, reason in cases.items():
            with self.subTest(script=script):
                result = self.run_binary("--headless", "--input", script)
                self.assertEqual(result.returncode, 2)
                self.assertIn(script, result.stderr)
                self.assertIn(reason, result.stderr)
                self.assertLess(len(result.stderr), 2000)

    def test_scripted_escape_on_the_loading_screen_ends_the_run_on_its_frame(self):
        script = self.write("input.txt", "0 down 100 200\n1 move 120 200\n2 up\n3 key escape\n")
        stats = self.stats(self.headless("--frames", "100", "--stats", "--input", script).stdout)
        self.assertEqual(stats["frames"], 4)

    def test_escape_in_the_game_opens_the_pause_menu_whose_quit_asks_first(self):
        def run(script):
            dump = self.path("objects.json")
            result = self.headless("--frames", "300", "--stats", "--dump-objects", dump, "--data-dir", self.path("save"),
                                   "--input", self.write("input.txt", script))
            with open(dump) as f:
                return self.stats(result.stdout)["frames"], {o["name"]: o for o in walk(json.load(f))}

        def centre(o):
            x, y, w, h = o["screenRect"]
            return f"{x + w / 2:.0f} {y + h / 2:.0f}"

        frames, paused = run("150 key escape\n")
        self.assertEqual(frames, 300, "the menu does not quit")
        self.assertTrue(paused["Pause"]["drawn"] and paused["Pause"]["active"])
        quit_at = centre(next(o for o in walk([paused["Pause"]]) if o["name"] == "Quit"))

        frames, asked = run(f"150 key escape\n160 down {quit_at}\n162 up\n")
        self.assertEqual(frames, 300, "Quit asks first")
        self.assertTrue(asked["Quit Confirm"]["active"])
        confirm_at = centre(next(o for o in walk([asked["Quit Confirm"]]) if o["name"] == "Quit"))

        frames, _ = run(f"150 key escape\n160 down {quit_at}\n162 up\n170 down {confirm_at}\n172 up\n")
        self.assertEqual(frames, 173, "confirmed, the run ends on the frame of the click")

        frames, resumed = run("150 key escape\n160 key escape\n")
        self.assertFalse(resumed["Pause"]["active"], "a second Escape resumes")


class HeadlessRunTest(ProgramTest):
    def check_shape(self, objects, where):
        self.assertIsInstance(objects, list, where)
        for index, o in enumerate(objects):
            at = f"{where}/{index}"
            # UI elements add their place on the screen.
            self.assertEqual(set(o) - UI_KEYS, set(OBJECT_KEYS), at)
            if "screenRect" in o:
                self.assertEqual(len(o["screenRect"]), 4, at)
                self.assertIsInstance(o["drawn"], bool, at)
                self.assertEqual("drawOrder" in o, o["drawn"], at)
            for key, kind in OBJECT_KEYS.items():
                self.assertIsInstance(o[key], kind, f"{at}/{key}")
            self.assertEqual(len(o["position"]), 3, at)
            self.assertTrue(all(isinstance(c, (int, float)) for c in o["position"]), at)
            self.assertTrue(all(isinstance(c, str) for c in o["components"]), at)
            self.check_shape(o["children"], f"{at}/children")

    def test_frames_with_dump_and_stats(self):
        dump = self.path("objects.json")
        result = self.headless("--frames", "120", "--dump-objects", dump, "--stats")

        stats = self.stats(result.stdout)
        self.assertEqual(stats["frames"], 120)
        self.assertLessEqual(stats["frame time median"], stats["frame time 95th percentile"])
        self.assertLessEqual(stats["frame time 95th percentile"], stats["frame time max"])
        self.assertGreater(stats["frame time max"], 0)

        with open(dump) as f:
            roots = json.load(f)
        self.check_shape(roots, "")
        # The boot's managers persist; the boot scene has gone and the game scene is loaded.
        persistent = [o["name"] for o in roots if o["persistent"]]
        for manager in ["TimeManager", "JsonManager", "DataManager", "SceneManager"]:
            self.assertIn(manager, persistent)
        by_name = {o["name"]: o for o in roots}
        self.assertEqual(by_name["TimeManager"]["components"], ["TimeManager"])
        self.assertNotIn("Initializer", by_name)
        scene_roots = [o for o in roots if not o["persistent"]]
        self.assertTrue(scene_roots)
        self.assertTrue(all(o["scene"] == "Game" for o in scene_roots), scene_roots)

    def test_seconds_are_simulated_and_headless_defaults_to_300_frames(self):
        for args, frames in [(["--seconds", "0.5"], 30), (["--seconds", "10"], 600), ([], 300),
                             (["--frames", "0"], 0), (["--frames", "20", "--seconds", "10"], 20),
                             (["--seconds", "300"], 18000)]:
            with self.subTest(args=args):
                self.assertEqual(self.stats(self.headless("--stats", *args).stdout)["frames"], frames)

    def test_without_a_display_says_so_and_runs_headless(self):
        result = self.run_binary("--frames", "3", "--stats", env={"DISPLAY": "", "WAYLAND_DISPLAY": ""})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("running headless", result.stderr)
        self.assertEqual(self.stats(result.stdout)["frames"], 3)
        self.assertNotIn("no window", self.headless("--frames", "3").stderr)

    def test_state_out_writes_a_json_object_and_the_store_lives_in_the_save_folder(self):
        state = self.path("state.json")
        self.headless("--frames", "2", "--state-out", state, "--data-dir", self.path("save"))
        with open(state) as f:
            self.assertIsInstance(json.load(f), dict)
        self.assertTrue(os.path.isfile(self.path("save/prefs.sqlite3")))

        self.headless("--frames", "2")
        self.assertTrue(os.path.isfile(self.path("xdg/huntfield/prefs.sqlite3")))

    def test_log_file_holds_each_line_text_alone(self):
        log = self.path("run.log")
        result = self.headless("--frames", "30", "--log", log)
        with open(log) as f:
            lines = f.read().splitlines()
        version = project_version()
        self.assertEqual(lines[0], f"huntfield {version} started")
        self.assertEqual(lines[-1], "huntfield stopped after 30 frames")
        # Information lines stay off the console unless asked for.
        self.assertNotIn(lines[0], result.stderr.splitlines())
        console = self.headless("--frames", "30", "--verbose").stderr.splitlines()
        self.assertIn(lines[0], console)
        self.assertIn(lines[-1], console)

    def test_runs_with_the_same_seed_and_script_give_the_same_objects(self):
        script = self.write("input.txt", "0 joystick 0.5 0.5\n10 down 5 5\n")
        dumps = []
        for run in range(2):
            dump = self.path(f"objects{run}.json")
            self.headless("--frames", "30", "--seed", "7", "--input", script, "--dump-objects", dump)
            with open(dump) as f:
                dumps.append(f.read())
        self.assertEqual(dumps[0], dumps[1])


class AssetRootTest(ProgramTest):
    def test_assets_come_from_the_environment_or_next_to_the_binary(self):
        # A copy of the binary where no assets folder is near: only HUNTFIELD_ASSETS helps.
        os.makedirs(self.path("elsewhere/bin"))
        copy = self.path("elsewhere/bin/huntfield")
        shutil.copy2(BINARY, copy)

        lost = self.run_binary("--headless", "--frames", "1", binary=copy)
        self.assertEqual(lost.returncode, 1)
        self.assertIn("no assets folder found", lost.stderr)
        self.assertIn("HUNTFIELD_ASSETS", lost.stderr)

        found = self.run_binary("--headless", "--frames", "1", binary=copy,
                                env={"HUNTFIELD_ASSETS": os.path.join(ROOT, "assets")})
        self.assertEqual(found.returncode, 0, found.stderr)

        # A setting that points nowhere is warned about; the assets beside the binary still serve.
        astray = self.run_binary("--headless", "--frames", "1", env={"HUNTFIELD_ASSETS": self.path("nowhere")})
        self.assertEqual(astray.returncode, 0, astray.stderr)
        self.assertIn(f"HUNTFIELD_ASSETS ({self.path('nowhere')}) is not a folder", astray.stderr)

        # An installed layout: <prefix>/bin/huntfield with <prefix>/share/huntfield/assets.
        shutil.copytree(os.path.join(ROOT, "assets"), self.path("elsewhere/share/huntfield/assets"))
        installed = self.run_binary("--headless", "--frames", "1", binary=copy)
        self.assertEqual(installed.returncode, 0, installed.stderr)


if __name__ == "__main__":
    unittest.main()
