"""End-to-end tests of the launch analytics: the boot starts the SDKs, the game scene reports
each run's launch and the first launch of an installation into analytics.jsonl in the save folder."""
import json
import os
import shutil
import unittest

from e2e_support import ROOT
from test_program import ProgramTest


class LaunchAnalyticsTest(ProgramTest):
    def assets_with_analytics(self):
        """A copy of the assets whose game scene holds the analytics manager."""
        assets = self.path("assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        scene_file = os.path.join(assets, "scenes", "Game.json")
        with open(scene_file) as f:
            scene = json.load(f)
        if "AnalyticsManager" not in json.dumps(scene):
            scene["objects"].append({"prefab": "AnalyticsManager"})
            with open(scene_file, "w") as f:
                json.dump(scene, f)
        return assets

    def events(self, data_dir):
        with open(os.path.join(data_dir, "analytics.jsonl")) as f:
            return [json.loads(line)["event"] for line in f]

    def test_two_runs_with_one_save_report_the_first_launch_once_and_every_launch(self):
        env = {"HUNTFIELD_ASSETS": self.assets_with_analytics()}
        data_dir = self.path("save")
        for run in range(2):
            result = self.run_binary("--headless", "--verbose", "--frames", "60", "--data-dir", data_dir, env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("Facebook initialized.", result.stderr)
            self.assertIn("GameAnalytics sent custom event AppLaunch", result.stderr)
            self.assertEqual("GameAnalytics sent custom event AppFirstLaunch" in result.stderr, run == 0)
        events = self.events(data_dir)
        self.assertEqual(events.count("AppFirstLaunch"), 1, events)
        self.assertEqual(events.count("AppLaunch"), 2, events)
        self.assertEqual(events, ["AppFirstLaunch", "AppLaunch", "AppLaunch"])


if __name__ == "__main__":
    unittest.main()
