#pragma once
// The territory world with the UI routing touches (fed in the input phase, as the window does)
// and the committed prefabs and records of the screens, the settings panel and the camera shake.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {

/// Runs one queued action on the frame's input, in the input phase.
class InputFeeder : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::DeviceInput;
    std::function<void(engine::Input&)> next;
    void OnInput(engine::World& world) override {
        if (next) next(world.GetInput());
        next = nullptr;
    }
};

class ScreensFixture : public TerritoryFixture {
protected:
    void SetUp() override {
        TerritoryFixture::SetUp();
        for (const char* file :
             {"prefabs/WinScreen.json", "prefabs/LoseScreen.json", "prefabs/SettingsPanel.json",
              "prefabs/ProgressBar.json", "prefabs/Weathervane.json", "resources/CameraShake.json",
              "fonts/DejaVuSans-Bold.ttf", "sprites/JoystickBase.png", "sprites/JoystickKnob.png",
              "sprites/Panel.png", "sprites/ButtonGreen.png", "sprites/ButtonOrange.png", "sounds/Click.wav",
              "sounds/Coin.wav", "sounds/Till.wav", "sounds/AreaOpen.wav"})
            assets.Write(file, ReadSource(std::string("assets/") + file));
    }

    /// Boot() with the input feeder, which runs before the UI routing.
    engine::World& BootWithUi() {
        Boot();
        feeder = &world->AddSystem<InputFeeder>();
        return *world;
    }

    /// One frame whose input phase runs `input`.
    void FrameWith(std::function<void(engine::Input&)> input) {
        feeder->next = std::move(input);
        world->RunFrame(kFrame);
    }
    /// A press and a release on the centre of the element, one frame each.
    void Tap(const engine::RectTransform& element) {
        const glm::vec2 at = element.LocalToWindow(element.Rect().Center());
        FrameWith([at](engine::Input& in) { in.PressPointer(at); });
        FrameWith([](engine::Input& in) { in.ReleasePointer(); });
    }
    void PressKey(engine::Key key) {
        FrameWith([key](engine::Input& in) { in.PressKey(key); });
        FrameWith([key](engine::Input& in) { in.ReleaseKey(key); });
    }

    InputFeeder* feeder = nullptr;
};

}  // namespace game::test
