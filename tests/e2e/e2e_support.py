"""What the end-to-end tests share: where the program and its assets are, the environment a run
gets, the game's data read from the assets, and the save's store file as the game writes it."""
import hashlib
import json
import os
import sqlite3

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.environ.get("HUNTFIELD_BIN", os.path.join(ROOT, "build", "release", "bin", "huntfield"))

# The store file: its table, its application id ("HFPS") and the type codes of its rows.
SCHEMA = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"
APPLICATION_ID = 0x48465053
INT, FLOAT, STRING = 0, 1, 2


def program_environment(xdg_home, extra=None):
    """The environment of a run: the binary finds the source tree's assets itself, and the default
    save folder lies under `xdg_home`, out of $HOME."""
    environment = dict(os.environ)
    environment.pop("HUNTFIELD_ASSETS", None)
    environment["XDG_DATA_HOME"] = xdg_home
    environment.update(extra or {})
    return environment


def asset_json(*parts):
    """A JSON file of the source tree's assets, parsed."""
    with open(os.path.join(ROOT, "assets", *parts)) as f:
        return json.load(f)


def meat_exchange_rate():
    return asset_json("resources", "ButcherExchange.json")["_moneyForOneMeatPoint"]


def chunk_prices():
    """{area name: price} of every chunk in the game scene."""
    prices = {}

    def visit(objects):
        for o in objects:
            for c in o.get("components", []):
                if c.get("type") == "Chunk":
                    prices[c["_chunkID"]] = c.get("_price", 0)
            visit(o.get("children", []))

    visit(asset_json("scenes", "Game.json")["objects"])
    return prices


def rifle_records():
    """Every rifle record of the resources, as parsed."""
    found = []
    folder = os.path.join(ROOT, "assets", "resources")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name)) as f:
            record = json.load(f)
        if isinstance(record, dict) and record.get("type") == "RifleProperties":
            found.append(record)
    return found


def guard_digest(tag, salt_index, value_text):
    """The check the guarded store keeps beside a value."""
    settings = asset_json("resources", "EncryptedPrefsSettings.json")
    text = f"{tag}_{settings['privateKey']}_{settings['salts'][salt_index]}_{value_text}"
    return hashlib.md5(text.encode()).hexdigest()


def write_store(path, values):
    """Writes a store file as the game writes it, with `values` as {key: (type, value)}."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    db = sqlite3.connect(path)
    db.executescript(f"{SCHEMA}; PRAGMA application_id = {APPLICATION_ID}; PRAGMA user_version = 1;")
    db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", [(k, t, v) for k, (t, v) in values.items()])
    db.commit()
    db.close()


def read_store(path):
    """{key: (type, value)} of a store file, read only."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return {key: (kind, value) for key, kind, value in db.execute("SELECT key, type, value FROM prefs")}
    finally:
        db.close()


def state_values(path):
    """{key: value} of a --state-out file."""
    with open(path) as f:
        return {key: entry["value"] for key, entry in json.load(f).items()}
