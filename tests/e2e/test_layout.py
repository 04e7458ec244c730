"""End-to-end tests of the screen layout against the huntfield binary, measured in dp (a pixel of a
160 dpi phone; headless, a screen's short side is 360 dp): at window sizes from a small phone to a
large landscape screen, with a notched phone's safe-area insets emulated, on every screen and
stacked state of the shipped scenes (loading, start, the first touch, each shop, settings from the game and from the
pause menu, the pause menu, the quit confirmation, the win screen, and the win screen after Escape).
Every tap target is at least 48 dp a side, no text is under 12 dp and no sentence under 14 dp,
everything drawn lies inside the safe area, no element draws over another unless a modal's backdrop
covers it, and only the newest modal shows. The layout comes from --dump-objects' screen
rectangles."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from e2e_support import BINARY, INT, STRING, asset_json, guard_digest, program_environment, write_store


def store_resolutions():
    return [tuple(size) for size in asset_json("resources", "ScreenshotToolSettings.json")["desiredResolutions"]]


# A notched phone's insets in pixels (left, top, right, bottom): a status bar with a camera cut-out
# at the top and a gesture bar at the bottom; turned, the notch is on the left.
NOTCH_PORTRAIT = (0, 132, 0, 63)
NOTCH_LANDSCAPE = (132, 0, 0, 63)

# (width, height, insets): phones small to large both ways, a tablet-shaped window, the largest
# window, notched phones, and the store's sizes.
SIZES = [(360, 640, None), (412, 915, None), (720, 1280, None), (1280, 720, None), (1024, 768, None),
         (400, 700, None), (700, 400, None), (2560, 1440, None), (1440, 2560, None),
         (1080, 2340, NOTCH_PORTRAIT), (2340, 1080, NOTCH_LANDSCAPE)] + [(w, h, None) for w, h in store_resolutions()]

START = 150  # the game scene is up and its counters have settled
# The hunter starts between the rifle shop (left) and the car rental (right), a little behind them;
# the way to the rental goes round the chickens in front of it.
RIFLE_WALK = f"{START} joystick -1 0.22\n{START + 130} joystick 0 0\n"
RENTAL_WALK = f"{START} joystick 0 -1\n{START + 20} joystick 1 0\n{START + 136} joystick 0 1\n{START + 180} joystick 0 0\n"
SHOP_FRAMES = START + 240
# Into the purchase zone of the area to the right of the start, and long enough in it to pay.
ZONE_WALK = f"{START} joystick 1 -0.46\n{START + 170} joystick 1 0\n{START + 210} joystick 0 0\n"
WIN_FRAMES = 800
LOADING_FRAMES = 3  # the first scene's loading screen is up

TOLERANCE = 1.0  # pixels: rounding at the edges of abutting elements
TAP_DP, TEXT_DP, BODY_DP = 48, 12, 14


def guarded_money(amount):
    """The store's rows of a saved, guarded money amount."""
    return {"Money": (INT, amount), "Money_used_key": (INT, 0),
            "Money_encryption_check": (STRING, guard_digest("int", 0, amount))}


def click(x, y, frame):
    return f"{frame} down {x:.0f} {y:.0f}\n{frame + 2} up\n"


def click_on(o, frame):
    x, y, w, h = o["screenRect"]
    return click(x + w / 2, y + h / 2, frame)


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
    parts = [o] if o.get("drawn") and o["inkRect"][2] > 0 and o["inkRect"][3] > 0 else []
    if o["active"]:
        for child in o["children"]:
            parts += drawn_parts(child)
    return parts


def union(parts):
    x0 = min(p["inkRect"][0] for p in parts)
    y0 = min(p["inkRect"][1] for p in parts)
    x1 = max(p["inkRect"][0] + p["inkRect"][2] for p in parts)
    y1 = max(p["inkRect"][1] + p["inkRect"][3] for p in parts)
    return [x0, y0, x1 - x0, y1 - y0]


def covers(rect, size):
    """Whether a rectangle covers the window, or all of its safe area (size is (w, h, insets))."""
    left, top, right, bottom = size[2] or (0, 0, 0, 0)
    return rect[0] <= left + TOLERANCE and rect[1] <= top + TOLERANCE and \
        rect[0] + rect[2] >= size[0] - right - TOLERANCE and rect[1] + rect[3] >= size[1] - bottom - TOLERANCE


def backdrop(o, size):
    """A layer over the window (or its safe area): it stands for what it holds, and, drawn, is a
    backdrop behind a panel."""
    return covers(o.get("inkRect") or o["screenRect"], size) and "ScaleToFit" not in o["components"]


def scenery(parts, size):
    """Art that bleeds over the window's edges (a meadow band behind the title): no text, no
    button, and as wide or as tall as the window."""
    return all("textPixels" not in p and "Button" not in p["components"] and
               (p["inkRect"][2] >= size[0] - TOLERANCE or p["inkRect"][3] >= size[1] - TOLERANCE) for p in parts)


def elements(objects, size):
    """(elements, backdrops, parts): each root canvas's children as elements, the draw order of the
    full-window backdrops behind panels, and every drawn object that is no backdrop."""
    found, backdrops, shown = [], [], []

    def add(o, canvas):
        if not o["active"]:
            return
        if backdrop(o, size):
            if o.get("drawn"):
                backdrops.append(o["drawOrder"])
            for child in o["children"]:
                add(child, canvas)
            return
        parts = drawn_parts(o)
        if not parts or scenery(parts, size):
            return
        shown.extend(parts)
        found.append(Element(o["name"], union(parts), min(p["drawOrder"] for p in parts),
                             world_anchored="ScreenPin" in o["components"] or "AimTimer" in canvas["components"],
                             # Labels in flight, and the ring that follows the finger over all.
                             transient="FeedbackLabel" in o["name"] or o["name"] == "Joystick Base"))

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
    return found, backdrops, shown


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
        hit = find(o["children"], name)
        if hit:
            return hit
    return None


def shown(objects, name):
    """Whether an object of that name is active and draws something."""
    o = find(objects, name)
    return bool(o) and o["active"] and bool(drawn_parts(o))


class LayoutTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="huntfield-layout-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def dump(self, size, frames, script="", saved=None):
        # A fresh save for every run: a first-run hint learnt in one run would hide it in the next.
        save = tempfile.mkdtemp(prefix="save-", dir=self.dir)
        if saved:
            write_store(os.path.join(save, "prefs.sqlite3"), saved)
        with open(self.path("input.txt"), "w") as f:
            f.write(script)
        out = self.path("objects.json")
        environment = program_environment(self.path("xdg"))
        width, height, insets = size
        inset_flags = ["--safe-area", ",".join(str(v) for v in insets)] if insets else []
        result = subprocess.run([BINARY, "--headless", "--mute", "--frames", str(frames), "--data-dir", save,
                                 "--width", str(width), "--height", str(height), *inset_flags, "--input",
                                 self.path("input.txt"), "--dump-objects", out],
                                capture_output=True, text=True, timeout=120, env=environment)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out) as f:
            return json.load(f)

    def check(self, objects, size, where, expect=(), absent=()):
        """Records every fault of one screen; the test fails at the end with all of them."""
        width, height, insets = size
        pixels_per_dp = min(width, height) / 360
        left, top, right, bottom = insets or (0, 0, 0, 0)
        found, backdrops, parts = elements(objects, size)
        names = {e.name for e in found}
        fault = self.faults.append
        for name in expect:
            if name not in names:
                fault(f"{where}: {name} is not drawn")
        for name in absent:
            if shown(objects, name):
                fault(f"{where}: {name} is drawn under the newest modal")
        for p in parts:
            x, y, w, h = p["inkRect"]
            text = "textPixels" in p
            button = "Button" in p["components"]
            if not (x >= left - TOLERANCE and y >= top - TOLERANCE and
                                    x + w <= width - right + TOLERANCE and y + h <= height - bottom + TOLERANCE):
                fault(f"{where}: {p['name']} {[round(v) for v in p['inkRect']]} leaves the safe area")
            if button and min(p["screenRect"][2:]) / pixels_per_dp < TAP_DP - 0.5:
                fault(f"{where}: button {p['name']} is {min(p['screenRect'][2:]) / pixels_per_dp:.0f} dp, "
                      f"under {TAP_DP}")
            if text:
                least = BODY_DP if len(p.get("text", "").split()) >= 3 else TEXT_DP
                if p["textPixels"] / pixels_per_dp < least - 0.05:
                    fault(f"{where}: text {p['name']} \"{p.get('text')}\" is "
                          f"{p['textPixels'] / pixels_per_dp:.1f} dp, under {least}")
        # What a panel's backdrop covers is out of play; the rest must not overlap, except world
        # labels among themselves (two areas' counters may stand close) and labels in flight.
        above = [e for e in found if not backdrops or e.order > max(backdrops)]
        for i, a in enumerate(above):
            for b in above[i + 1:]:
                if a.transient or b.transient or (a.world_anchored and b.world_anchored):
                    continue
                if a.overlaps(b):
                    fault(f"{where}: {a.name} {[round(v) for v in a.rect]} overlaps {b.name} "
                          f"{[round(v) for v in b.rect]}")

    def check_size(self, size):
        where = f"{size[0]}x{size[1]}" + (" notched" if size[2] else "")
        self.check(self.dump(size, LOADING_FRAMES), size, f"{where} loading", ["Title"])

        start = self.dump(size, START)
        self.check(start, size, f"{where} start", ["Meat Counter", "Money Counter", "SettingsButton"])

        # A first touch in the bottom-left corner of the safe area: the whole ring shows inside it,
        # and the hint's drawn joystick gives way to the real one.
        left, _, _, bottom = size[2] or (0, 0, 0, 0)
        touch = f"{START} down {left + 2} {size[1] - bottom - 2}\n"
        self.check(self.dump(size, START + 5, touch), size, f"{where} first touch", ["Joystick Base"], ["Hint Base"])

        self.check(self.dump(size, SHOP_FRAMES, RIFLE_WALK), size, f"{where} rifle shop", ["Shop Fit"])
        self.check(self.dump(size, SHOP_FRAMES, RENTAL_WALK), size, f"{where} car rental", ["Rental Fit"])

        settings = self.dump(size, START + 30, click_on(find(start, "SettingsButton"), START))
        self.check(settings, size, f"{where} settings", ["Settings Fit"])

        pause_script = f"{START} key escape\n"
        paused = self.dump(size, START + 30, pause_script)
        self.check(paused, size, f"{where} pause menu", ["Pause Fit"])

        from_pause = pause_script + click_on(find(paused, "Settings"), START + 30)
        settings_over_pause = self.dump(size, START + 60, from_pause)
        self.check(settings_over_pause, size, f"{where} settings from pause", ["Settings Fit"], ["Pause Window"])

        confirm = self.dump(size, START + 60, pause_script + click_on(find(paused, "Quit"), START + 30))
        self.check(confirm, size, f"{where} quit confirmation", ["Quit Confirm Fit"], ["Pause Window"])

        won = self.dump(size, WIN_FRAMES, ZONE_WALK, saved=guarded_money(100000))
        self.check(won, size, f"{where} win screen", ["Win Fit"])

        # Escape closes the win screen, as its continue button does, and opens nothing under it.
        won_escape = self.dump(size, WIN_FRAMES + 30, ZONE_WALK + f"{WIN_FRAMES} key escape\n",
                               saved=guarded_money(100000))
        self.check(won_escape, size, f"{where} win screen and Escape", ["Meat Counter"], ["Pause Window", "Win Fit"])

    def test_every_screen_fits_at_every_size(self):
        self.faults = []
        for size in SIZES:
            self.check_size(size)
        self.assertEqual(self.faults, [], "\n" + "\n".join(self.faults))


if __name__ == "__main__":
    unittest.main()
