"""Helpers shared by the content scripts (scripts/make-*, packaging/make-icon): where their output
goes, the JSON layouts of the asset files, PNG writing, and the UI and mesh components that the
prefabs are built from. Standard library only.

The scripts write the same bytes on every run, so that scripts/check-assets can compare a fresh
run with the committed assets.
"""
import json
import os
import struct
import sys
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def output_path(*default):
    """The script's first argument, else the path `default` below the repository's assets/."""
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets", *default)


# --- JSON --------------------------------------------------------------------------------------

def json_text(value, depth=0):
    """JSON indented by one space per level, with lists of plain values kept on one line."""
    pad = " " * (depth + 1)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + json_text(x, depth + 1) for k, x in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * depth + "}"
    if isinstance(value, list) and any(isinstance(x, (dict, list)) for x in value):
        return "[\n" + ",\n".join(pad + json_text(x, depth + 1) for x in value) + "\n" + " " * depth + "]"
    return json.dumps(value)


def write_json(path, value, compact_lists=False):
    """Writes `value` as an asset file: indented by one space per level (every list element on a
    line of its own, as json.dump lays it out, unless `compact_lists`), ending in a newline."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w") as out:
        if compact_lists:
            out.write(json_text(value))
        else:
            json.dump(value, out, indent=1)
        out.write("\n")


# --- PNG ---------------------------------------------------------------------------------------

def write_png(path, width, height, rows):
    """Writes an 8-bit RGBA PNG; `rows` holds `height` byte strings of 4 * `width` bytes, top first."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter type "none"
        raw += row
    if len(raw) != height * (1 + 4 * width):
        raise ValueError(f"{path}: the rows do not make {width} x {height} RGBA pixels")
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


# --- Prefab components ---------------------------------------------------------------------------

BOLD = "DejaVuSans-Bold"


def mesh(name, mesh_, color, pos, scale, rot=None, lit=True, transparent=False, shadows=True):
    """A child object drawing a primitive with a colour material of its own."""
    o = {"name": name, "position": pos, "scale": scale}
    if rot:
        o["rotation"] = rot
    mat = {"_color": color}
    if not lit:
        mat["_lit"] = False
    if transparent:
        mat["_transparent"] = True
    if not shadows:
        mat["_castShadows"] = False
    o["components"] = [{"type": "MeshRenderer", "_mesh": mesh_, "_material": mat}]
    return o


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), safe=False):
    """A UI rectangle; sizes are canvas units, three to a dp. `safe`: anchored within the safe
    area of a parent that covers the screen (clear of a notch and the system bars)."""
    r = {"type": "RectTransform", "_anchorMin": list(anchor_min), "_anchorMax": list(anchor_max or anchor_min),
         "_pivot": list(pivot), "_anchoredPosition": list(pos), "_sizeDelta": list(size)}
    if safe:
        r["_safeArea"] = True
    return r


# Fills the parent rectangle.
STRETCH = dict(anchor_min=(0, 0), anchor_max=(1, 1), size=(0, 0))
# A shop's panel (960 x 920, its close button inside), centred on the safe area. Short enough for
# a landscape phone's 360 dp (1080 units) less a notch's bar, so that its buttons keep 48 dp there.
FIT = {"type": "ScaleToFit", "_contentSize": [980, 940], "_margin": 24}
PANEL_SIZE = (960, 920)
# Tap targets of 50 dp (150 units): above the 48 dp a finger needs.
TAP = 150


OUTLINE = (0.15, 0.1, 0.05, 0.9)  # the HUD's dark brown


def text(value, size, color="#ffffff", align="MiddleCenter", outline=OUTLINE):
    """A bold label, outlined in the colour `outline` (r, g, b, a), or not at all when it is False."""
    t = {"type": "Text", "_text": value, "_font": BOLD, "_fontSize": size, "_color": color, "_alignment": align,
         "_wrap": False}
    if outline:
        t.update({"_effect": "Outline", "_effectColor": list(outline), "_effectDistance": [3, -3]})
    return t


def image(sprite=None, color="#ffffff", raycast=False, preserve=False, **extra):
    """A UI image of a sprite from assets/sprites, or a plain colour; catches no touches unless asked."""
    i = {"type": "Image", "_color": color, "_raycastTarget": raycast}
    if sprite:
        i["_sprite"] = sprite
    if preserve:
        i["_preserveAspect"] = True
    i.update(extra)
    return i


# Canvas units per dp: the game's UI is drawn for a phone 1080 units (360 dp) wide.
UNITS_PER_DP = 3


def scaler():
    """Sizes a canvas in dp (three units to one), as every canvas of the game is."""
    return {"type": "CanvasScaler", "_scaleMode": "DensityIndependent", "_unitsPerDp": UNITS_PER_DP}


def stat_bar(label, fill_id, y, segment_name, segments=5):
    """One stat row of a shop card: its label and `segments` grey backs, each with an orange fill
    (ids `fill_id` + index) that the card fills from the item's stats. `segment_name` formats a
    segment's object name from `label` and `i`. Returns the objects and the fills' references."""
    children = [{"name": f"{label} Label", "components": [rect(pos=(-215, y), size=(300, 60)),
                                                         text(label, 40, color="#6b3f1f", align="MiddleLeft",
                                                              outline=False)]}]
    fills = []
    for i in range(segments):
        fid = f"{fill_id}{i}"
        fills.append("@" + fid)
        children.append({"name": segment_name.format(label=label, i=i),
                         "components": [rect(pos=(40 + i * 68, y), size=(58, 38)), image(color="#dccfb6")],
                         "children": [{"name": "Fill", "id": fid,
                                       "components": [rect(**STRETCH), image(color="#f2a93b", _fillMethod="Horizontal",
                                                                             _fillAmount=0)]}]})
    return children, fills


def shop_button(shop, name, bid, sprite, action, rect_, extra_children=(), preserve=True):
    """A button of a shop's panel, bound to one of the operations of the shop `shop` (a reference)."""
    return {"name": name, "id": bid,
            "components": [rect_, image(sprite, raycast=True, preserve=preserve), {"type": "Button"},
                           {"type": "ShopButton", "_shop": shop, "_action": action}],
            "children": list(extra_children)}
