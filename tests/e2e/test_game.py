"""End-to-end tests of the game's core loop against the huntfield binary: a kill while standing
still, a sale at the butcher, a second run from the same save, and a screenshot of the map."""
import json
import os
import shutil
import sqlite3
import struct
import subprocess
import tempfile
import unittest
import zlib

from e2e_support import BINARY, meat_exchange_rate, program_environment, state_values


# The hunter stands still until this frame, then walks straight ahead (+z) into the butcher's.
WALK_FROM = 600
WALK_FRAMES = 120
AFTER_WALK = 40  # shorter than one aiming time: no kill after the sale


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), (depth, color)
            channels = 4 if color == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return width, height, rows


class GameRun(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="huntfield-game-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_game(self, frames, data_dir, script=None, extra=(), wrapper=()):
        state = self.path("state.json")
        args = [*wrapper, BINARY, "--headless", "--mute", "--frames", str(frames), "--data-dir", data_dir,
                "--state-out", state, *extra]
        if script is not None:
            with open(self.path("input.txt"), "w") as f:
                f.write(script)
            args += ["--input", self.path("input.txt")]
        environment = program_environment(self.path("xdg"))
        result = subprocess.run(args, capture_output=True, text=True, timeout=300, env=environment)
        self.assertEqual(result.returncode, 0, result.stderr)
        return state_values(state)

    def walk_script(self):
        return f"{WALK_FROM} joystick 0 1\n{WALK_FROM + WALK_FRAMES} joystick 0 0\n"


class CoreLoopTest(GameRun):
    def test_standing_still_at_the_start_gets_meat(self):
        state = self.run_game(900, self.path("save"))
        self.assertGreater(state.get("Meat", 0), 0, state)
        self.assertEqual(state.get("Money", 0), 0, "nothing sold without walking to the butcher")
        self.assertEqual(state["Main"], 1)
        for area in ("Chicken", "Bunny", "Goat", "Fox", "Wolf", "Fox_2", "Deer", "Boar", "Armory"):
            self.assertEqual(state[area], 0, area)

    def test_walking_to_the_butcher_sells_all_meat_at_the_rate(self):
        before = self.run_game(WALK_FROM, self.path("stood"))
        meat = before.get("Meat", 0)
        self.assertGreater(meat, 0, before)
        after = self.run_game(WALK_FROM + WALK_FRAMES + AFTER_WALK, self.path("walked"), self.walk_script())
        self.assertEqual(after.get("Meat", 0), 0, after)
        self.assertEqual(after["Money"], meat * meat_exchange_rate(), after)

    def test_a_second_run_starts_from_the_saved_values_with_open_areas_open(self):
        save = self.path("save")
        first = self.run_game(WALK_FROM + WALK_FRAMES + AFTER_WALK, save, self.walk_script())
        self.assertGreater(first["Money"], 0)
        # The first run earns less than Chicken's price, so its purchase is written the way its
        # zone stores it (the activation under the area's name); the zone itself is covered by
        # the purchase-zone tests.
        db = sqlite3.connect(os.path.join(save, "prefs.sqlite3"))
        with db:
            db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('Chicken', 0, 1)")
        db.close()  # the game refuses a save that another process holds open
        dump = self.path("objects.json")
        second = self.run_game(240, save, extra=["--dump-objects", dump])
        self.assertGreaterEqual(second["Money"], first["Money"], "the money carried over")
        self.assertEqual(second["Chicken"], 1)
        self.assertEqual(second["Main"], 1)
        with open(dump) as f:
            objects = json.load(f)
        areas = {o["name"]: o for o in objects if "Chunk" in o["components"] and o["scene"] == "Game"}
        self.assertTrue(areas["Chicken"]["active"], "the bought area is shown at start")
        self.assertFalse(areas["Bunny"]["active"], "locked areas stay hidden")
        animals = next(c for c in areas["Chicken"]["children"] if c["name"] == "Animals")
        self.assertGreater(len(animals["children"]), 0, "its spawner filled it")
        self.assertTrue(all(a["active"] for a in animals["children"]))


class ScreenshotTest(GameRun):
    def test_the_map_and_the_hud_counters_are_drawn(self):
        shot = self.path("shot.png")
        self.run_game(150, self.path("save"), extra=["--screenshot", shot, "--screenshot-frame", "140"],
                      wrapper=("xvfb-run", "-a"))
        width, height, rows = read_png(shot)
        self.assertEqual((width, height), (720, 1280))

        def count(x0, y0, x1, y1, test):
            return sum(1 for y in range(int(y0 * height), int(y1 * height))
                       for x in range(int(x0 * width), int(x1 * width)) if test(*rows[y][x]))

        def grass(r, g, b):
            return g > 120 and g > r + 30 and g > b + 30

        def white(r, g, b):
            return min(r, g, b) > 225

        # The middle of the screen is the meadow around the hunter, with other things on it.
        self.assertGreater(count(0, 0.45, 1, 0.9, grass), 0.4 * width * height * 0.45)
        self.assertGreater(count(0.3, 0.1, 0.7, 0.4, lambda r, g, b: not grass(r, g, b)), 2000,
                           "the butcher's shop stands ahead")
        # The meat counter (red icon, white digits) top left, the money counter (green icon) top right.
        self.assertGreater(count(0.02, 0.02, 0.16, 0.09, lambda r, g, b: r > 150 and g < 110 and b < 110), 300)
        self.assertGreater(count(0.16, 0.02, 0.42, 0.09, white), 40)
        self.assertGreater(count(0.58, 0.02, 0.74, 0.09, lambda r, g, b: g > 110 and g > r + 40 and g > b + 20), 300)
        self.assertGreater(count(0.74, 0.02, 0.98, 0.09, white), 40)


class FullScreenTest(unittest.TestCase):
    def test_f11_without_a_window_manager_fills_the_screen_and_gives_it_back(self):
        # The window test needs an X server with no window manager: a bare Xvfb is one.
        tests = os.path.join(os.path.dirname(BINARY), "engine_render_tests")
        if not os.path.exists(tests) or not shutil.which("xvfb-run"):
            self.skipTest("needs engine_render_tests beside the binary and xvfb-run")
        result = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1600x900x24", tests,
                                 "--gtest_filter=WindowFullscreen.*"], capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("[  PASSED  ] 1 test", result.stdout)
        self.assertNotIn("SKIPPED", result.stdout)


if __name__ == "__main__":
    unittest.main()
