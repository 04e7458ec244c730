"""End-to-end test of `cmake --install`: the installed layout, and the installed game running from
any folder on its own assets and saving in the user's data folder."""
import configparser
import os
import struct
import subprocess
import unittest

from e2e_support import BINARY, program_environment
from test_program import ProgramTest


class InstallTest(ProgramTest):
    def install(self):
        build_dir = os.path.dirname(os.path.dirname(BINARY))
        self.assertTrue(os.path.exists(os.path.join(build_dir, "CMakeCache.txt")), f"no build folder at {build_dir}")
        # Deep enough that no assets folder of the source tree is anywhere near the binary.
        prefix = self.path("deep/er/prefix")
        result = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], capture_output=True,
                                text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return prefix

    def test_install_puts_binary_assets_desktop_entry_and_icon_in_place(self):
        prefix = self.install()
        binary = os.path.join(prefix, "bin", "huntfield")
        self.assertTrue(os.access(binary, os.X_OK))
        for scene in ("InitScene", "Game"):
            self.assertTrue(os.path.isfile(os.path.join(prefix, "share/huntfield/assets/scenes", scene + ".json")))

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(prefix, "share/applications/huntfield.desktop"))
        desktop = entry["Desktop Entry"]
        self.assertEqual(desktop["Type"], "Application")
        self.assertEqual(desktop["Exec"], "huntfield")
        self.assertEqual(desktop["Icon"], "huntfield")
        self.assertIn("Game;", desktop["Categories"])
        validated = subprocess.run(["desktop-file-validate", os.path.join(prefix, "share/applications/huntfield.desktop")],
                                   capture_output=True, text=True)
        self.assertEqual(validated.returncode, 0, validated.stdout + validated.stderr)
        self.assertEqual(validated.stdout + validated.stderr, "", "no hints either")

        with open(os.path.join(prefix, "share/icons/hicolor/256x256/apps/huntfield.png"), "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", head[16:24]), (256, 256))

    def test_the_installed_game_runs_from_any_folder_and_saves_in_the_user_data_folder(self):
        binary = os.path.join(self.install(), "bin", "huntfield")
        elsewhere = self.path("elsewhere")
        os.makedirs(elsewhere)
        environment = program_environment(self.path("xdg"))
        result = subprocess.run([binary, "--headless", "--frames", "30"], cwd=elsewhere, capture_output=True,
                                text=True, timeout=120, env=environment)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("no assets folder found", result.stderr)
        self.assertTrue(os.path.isfile(self.path("xdg/huntfield/prefs.sqlite3")))
        self.assertEqual(os.listdir(elsewhere), [], "nothing is written into the working folder")


if __name__ == "__main__":
    unittest.main()
