#pragma once
// A game world for the hunting tests: the framework's JSON and data managers booted with the
// game's settings, physics, tweens and the UI system (which feeds scripted joystick input), the
// game's own prefabs and records, and scenes written by the test.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/data/DataManager.h"
#include "framework/json/JsonManager.h"
#include "tests/support/GameWorldFixture.h"

namespace game::test {

/// A HUD with the meat and money counters, enough for the loot's credit and pop-up.
inline std::string Hud() {
    return R"(
  {"id": "hudCanvas", "name": "HudCanvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "panel", "name": "Panel", "components": [{"type": "RectTransform"}]},
    {"id": "meatCounter", "name": "MeatCounter", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "moneyCounter", "name": "MoneyCounter", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "at", "name": "At", "components": [{"type": "RectTransform"}]},
    {"id": "hud", "name": "HUD", "components": [{"type": "RectTransform"}, {"type": "UIManager",
      "_uiPanel": "@panel", "_meatCounter": "@meatCounter", "_meatFeedbackTemplate": "prefab:TestLabel",
      "_meatFeedbackPosition": "@at", "_moneyCounter": "@moneyCounter",
      "_moneyFeedbackTemplate": "prefab:TestMoneyLabel", "_moneyFeedbackPosition": "@at"}]}]})";
}

/// The scene's main camera, behind and above the origin, looking along +z and down.
inline std::string MainCamera() {
    return R"({"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 11, -9],
               "rotation": [50, 0, 0], "components": [{"type": "Camera", "_fieldOfView": 40}]})";
}

/// Flat ground, the joystick, and the hunter at the origin driven by it.
inline std::string HunterScene(const std::string& hunterOverrides = "") {
    return R"(
  {"name": "Ground", "layer": 12, "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 200]}]},
  {"name": "InputCanvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "joystick", "name": "Joystick", "components": [{"type": "RectTransform", "_anchorMin": [0, 0],
      "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}, {"type": "FloatingJoystick", "_background": "@stickBase",
      "_handle": "@stickHandle"}], "children": [
      {"id": "stickBase", "name": "StickBase", "components": [{"type": "RectTransform", "_sizeDelta": [200, 200]}],
       "children": [{"id": "stickHandle", "name": "StickHandle",
                     "components": [{"type": "RectTransform", "_sizeDelta": [80, 80]}]}]}]}]},
  {"prefab": "Hunter", "id": "hunter", "overrides": {"MovementController": {"_joystickManager": "@joystick")" +
           hunterOverrides + "}}}";
}

class HuntingFixture : public testing_support::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        // The game's own records and prefabs, and the sounds and pictures they name.
        assets.CopyShipped({"resources", "prefabs", "sounds", "sprites"});
        assets.Prefab("TestLabel", R"({"components": [{"type": "RectTransform"}, {"type": "Text"}]})");
        assets.Prefab("TestMoneyLabel",
                      R"({"id": "label", "components": [{"type": "RectTransform"}, {"type": "Text"},
            {"type": "MoneyFeedbackUI", "_rect": "@label", "_text": "@label"}]})");
    }

    /// A fresh world with the framework's data and audio managers, before any scene; `rifle` is the saved
    /// current rifle, `seed` the world's random seed.
    engine::World& Boot(int rifle = 0, uint64_t seed = 1) {
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        options.seed = seed;
        world = std::make_unique<engine::World>(options);
        app::InstallStandardSystems(*world, {});
        world->CreateObject("JsonManager")->AddComponent<framework::JsonManager>();
        world->CreateObject("DataManager")->AddComponent<framework::DataManager>();
        AddAudioManagers();
        Data().SetCurrentRifle(rifle);
        return *world;
    }
    /// Runs frames until `done` holds or `seconds` have passed; the seconds taken.
    template <class F>
    double RunUntil(F done, double seconds) {
        const double start = world->GetTime().TimeSinceStart();
        while (!done() && world->GetTime().TimeSinceStart() - start < seconds)
            world->RunFrame(kFrame);
        return world->GetTime().TimeSinceStart() - start;
    }

    /// A live copy of a prefab at a point.
    engine::GameObject& Spawn(const std::string& prefab, const glm::vec3& position) {
        engine::GameObject& clone = *world->Instantiate(world->GetResources().LoadPrefab(prefab), position,
                                                        glm::quat(1.f, 0.f, 0.f, 0.f));
        return clone;
    }
};

}  // namespace game::test
