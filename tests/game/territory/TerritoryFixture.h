/*
 * Gives a territory test an engine world over a temporary asset tree and a scene made from JSON
 * text. SetUp copies a few committed settings and prefabs into that tree and writes two label
 * prefabs; Boot then builds the world on it and adds the JSON and data managers. A test sets
 * stored amounts between Boot and the scene load, so that the scene's components start from them.
 * Each Boot replaces the world, so references taken from an earlier one must not be used after it.
 */
#pragma once
// A game world for the territory tests: the framework's JSON and data managers booted with the
// game's own settings, physics and tweens, and a scene loaded from JSON written by the test.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/data/DataManager.h"
#include "framework/json/JsonManager.h"
#include "tests/support/GameWorldFixture.h"

namespace game::test {

/// The HUD pieces most tests need: counters, position markers, label templates and the manager.
inline std::string HudObjects() {
    // The text is one scene object without an enclosing list, so a caller can append a comma and
    // more objects. Tests rely on the marker positions: meat labels start at (10, 20), money
    // labels around (100, 200).
    return R"(
  {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": "panel", "name": "Panel", "components": [{"type": "RectTransform"}]},
    {"id": "meatCounter", "name": "MeatCounter", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "moneyCounter", "name": "MoneyCounter", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "meatAt", "name": "MeatAt", "components": [{"type": "RectTransform", "_anchoredPosition": [10, 20]}]},
    {"id": "moneyAt", "name": "MoneyAt", "components": [{"type": "RectTransform", "_anchoredPosition": [100, 200]}]},
    {"id": "hud", "name": "HUD", "components": [{"type": "RectTransform"}, {"type": "UIManager",
      "_uiPanel": "@panel", "_meatCounter": "@meatCounter", "_meatFeedbackTemplate": "prefab:MeatLabel",
      "_meatFeedbackPosition": "@meatAt", "_moneyCounter": "@moneyCounter",
      "_moneyFeedbackTemplate": "prefab:MoneyLabel", "_moneyFeedbackPosition": "@moneyAt"}]}
  ]})";
}

class TerritoryFixture : public testing_support::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        for (const char* file :
             {"resources/OrvaneSettings.json", "resources/EncryptedPrefsSettings.json",
              "prefabs/JsonClient.json", "prefabs/Services.json", "prefabs/VibrationTapticClient.json"})
            assets.Write(file, ReadSource(std::string("assets/") + file));
        assets.Prefab("MeatLabel", R"({"components": [{"type": "RectTransform"}, {"type": "Text"}]})");
        // Both references name the prefab's own root, so the component moves and writes the object
        // it sits on.
        assets.Prefab("MoneyLabel",
                      R"({"id": "label", "components": [{"type": "RectTransform"}, {"type": "Text"},
            {"type": "MoneyFeedbackUI", "_rect": "@label", "_text": "@label"}]})");
    }
    static std::string ReadSource(const std::string& relative) {
        // Binary mode keeps the bytes of images and sounds unchanged. A file that cannot be opened
        // gives an empty string and no error here, so a wrong path shows up later, as an empty
        // asset.
        std::ifstream in(std::filesystem::path(HUNTFIELD_SOURCE_DIR) / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// A fresh world with the framework's data managers, before any scene.
    engine::World& Boot() {
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        // The new world is built before the assignment destroys the previous one, so the two exist
        // together for a moment.
        world = std::make_unique<engine::World>(options);
        app::InstallStandardSystems(*world, {});
        world->CreateObject("JsonManager")->AddComponent<framework::JsonManager>();
        world->CreateObject("DataManager")->AddComponent<framework::DataManager>();
        return *world;
    }
    engine::PreferenceStore& Store() { return engine::Preferences::Of(*world); }
};

}  // namespace game::test
