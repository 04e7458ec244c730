"""End-to-end tests of the screen layout against the huntfield binary: at window sizes from small to
large, portrait, landscape and phone shapes, every drawn HUD element and open panel lies inside the
window and no two of them overlap, in the start scene, with each shop, the settings and the pause
menu open, and on the win screen. The layout comes from --dump-objects' screen rectangles."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from e2e_support import BINARY, INT, STRING, asset_json, guard_digest, program_environment, write_store


def store_resolutions():
    return [tuple(size) for size in asset_json("resources", "ScreenshotToolSettings.json")["desiredResolutions"]]


# Portrait, landscape, the smallest and largest windows, tall phones both ways, and the store's sizes.
SIZES = [(720, 1280), (1280, 720), (400, 700), (700, 400), (2560, 1440), (1440, 2560), (1080, 2340),
         (2340, 1080)] + store_resolutions()

START = 150  # the game scene is up and its counters have settled
# The hunter starts between the rifle shop (left) and the car rental (right), a little behind them;
# the way to the rental goes round the chickens in front of it.
RIFLE_WALK = f"{START} joystick -1 0.22\n{START + 130} joystick 0 0\n"
RENTAL_WALK = f"{START} joystick 0 -1\n{START + 20} joystick 1 0\n{START + 136} joystick 0 1\n{START + 180} joystick 0 0\n"
SHOP_FRAMES = START + 240
# Into the purchase zone of the area to the right of the start, and long enough in it to pay.
ZONE_WALK = f"{START} joystick 1 -0.46\n{START + 170} joystick 1 0\n{START + 210} joystick 0 0\n"
WIN_FRAMES = 800

TOLERANCE = 1.0  # pixels: rounding at the edges of abutting elements


def guarded_money(amount):
    """The store's rows of a saved, guarded money amount."""
    return {"Money": (INT, amount), "Money_used_key": (INT, 0),
            "Money_encryption_check": (STRING, guard_digest("int", 0, amount))}


def click(x, y, frame):
    return f"{frame} down {x:.0f} {y:.0f}\n{frame + 2} up\n"


class Element:
    """A HUD element or panel as the player sees it: the union of its drawn parts."""

    def __init__(self, name, rect, order, world_anchored, transient):
        self.name, self.rect, self.order = name, rect, order
        self.world_anchored, self.transient = world_anchored, transient

    def overlaps(self, other):
        ax, ay, aw, ah = self.rect
        bx, by, bw, bh = other.rect
        return (min(ax + aw, bx + bw) - max(ax, bx) > TOLERANCE and
                min(ay + ah, by + bh) - max(ay, by) > TOLERANCE)


def drawn_parts(o):
    parts = [o] if o.get("drawn") else []
    if o["active"]:
        for child in o["children"]:
            parts += drawn_parts(child)
    return parts


def union(parts):
    x0 = min(p["screenRect"][0] for p in parts)
    y0 = min(p["screenRect"][1] for p in parts)
    x1 = max(p["screenRect"][0] + p["screenRect"][2] for p in parts)
    y1 = max(p["screenRect"][1] + p["screenRect"][3] for p in parts)
    return [x0, y0, x1 - x0, y1 - y0]


def covers(rect, size):
    return rect[0] <= TOLERANCE and rect[1] <= TOLERANCE and rect[0] + rect[2] >= size[0] - TOLERANCE and \
        rect[1] + rect[3] >= size[1] - TOLERANCE


def elements(objects, size):
    """(elements, backdrops): each root canvas's children as elements, and the draw order of the
    full-window backdrops behind panels."""
    found, backdrops = [], []

    def add(o, canvas):
        if not o["active"]:
            return
        # A full-window layer stands for what it holds; drawn, it is a backdrop behind a panel.
        # A fitting container is the panel it holds.
        if covers(o["screenRect"], size) and "ScaleToFit" not in o["components"]:
            if o["drawn"]:
                backdrops.append(o["drawOrder"])
            for child in o["children"]:
                add(child, canvas)
            return
        parts = drawn_parts(o)
        if not parts:
            return
        rect = union(parts)
        order = min(p["drawOrder"] for p in parts)
        found.append(Element(o["name"], rect, order,
                             world_anchored="ScreenPin" in o["components"] or "AimTimer" in canvas["components"],
                             transient="FeedbackLabel" in o["name"]))

    def visit(o):
        if not o["active"]:
            return
        if "Canvas" in o["components"]:
            for child in o["children"]:
                add(child, o)
            return
        for child in o["children"]:
            visit(child)

    for root in objects:
        visit(root)
    return found, backdrops


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
        hit = find(o["children"], name)
        if hit:
            return hit
    return None


class LayoutTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="huntfield-layout-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def dump(self, size, frames, script="", saved=None, name="run"):
        save = self.path(f"save-{name}")
        os.makedirs(save, exist_ok=True)
        if saved:
            write_store(os.path.join(save, "prefs.sqlite3"), saved)
        with open(self.path("input.txt"), "w") as f:
            f.write(script)
        out = self.path("objects.json")
        environment = program_environment(self.path("xdg"))
        result = subprocess.run([BINARY, "--headless", "--mute", "--frames", str(frames), "--data-dir", save,
                                 "--width", str(size[0]), "--height", str(size[1]), "--input",
                                 self.path("input.txt"), "--dump-objects", out],
                                capture_output=True, text=True, timeout=120, env=environment)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out) as f:
            return json.load(f)

    def check(self, objects, size, where, expect=()):
        found, backdrops = elements(objects, size)
        names = {e.name for e in found}
        for name in expect:
            self.assertIn(name, names, f"{where}: {name} is drawn")
        width, height = size
        for e in found:
            x, y, w, h = e.rect
            self.assertTrue(x >= -TOLERANCE and y >= -TOLERANCE and x + w <= width + TOLERANCE and
                            y + h <= height + TOLERANCE, f"{where}: {e.name} {e.rect} leaves the screen")
        # What a panel's backdrop covers is out of play; the rest must not overlap, except world
        # labels among themselves (two areas' counters may stand close) and labels in flight.
        above = [e for e in found if not backdrops or e.order > max(backdrops)]
        for i, a in enumerate(above):
            for b in above[i + 1:]:
                if a.transient or b.transient or (a.world_anchored and b.world_anchored):
                    continue
                self.assertFalse(a.overlaps(b), f"{where}: {a.name} {a.rect} overlaps {b.name} {b.rect}")

    def test_every_screen_fits_at_every_size(self):
        for size in SIZES:
            with self.subTest(size=size):
                where = f"{size[0]}x{size[1]}"
                start = self.dump(size, START)
                self.check(start, size, f"{where} start", ["Meat Counter", "Money Counter", "SettingsButton"])

                rifle = self.dump(size, SHOP_FRAMES, RIFLE_WALK)
                self.check(rifle, size, f"{where} rifle shop", ["Shop Fit"])

                rental = self.dump(size, SHOP_FRAMES, RENTAL_WALK)
                self.check(rental, size, f"{where} car rental", ["Rental Fit"])

                x, y, w, h = find(start, "SettingsButton")["screenRect"]
                settings = self.dump(size, START + 30, click(x + w / 2, y + h / 2, START))
                self.check(settings, size, f"{where} settings", ["Settings Fit"])

                paused = self.dump(size, START + 30, f"{START} key escape\n")
                self.check(paused, size, f"{where} pause menu", ["Pause Fit"])

                won = self.dump(size, WIN_FRAMES, ZONE_WALK, saved=guarded_money(100000),
                                name=f"win-{where}")
                self.check(won, size, f"{where} win screen", ["Win Fit"])


if __name__ == "__main__":
    unittest.main()
