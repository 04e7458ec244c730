#pragma once
// A world with a UI system, one canvas and an input feeder in the device-input slot, so that it
// fills the frame's input before UI routing reads it, as the window's input and the script do.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine::test {

/// Runs one queued action on the frame's input, in the input phase.
class InputFeeder : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::DeviceInput;
    std::function<void(Input&)> next;
    void OnInput(World& world) override {
        if (next) next(world.GetInput());
        next = nullptr;
    }
};

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(std::string assetRoot = HUNTFIELD_SOURCE_DIR "/assets")
        : world(WorldOptions{std::move(assetRoot)}),
          feeder(world.AddSystem<InputFeeder>()),
          ui(world.AddSystem<UiSystem>(world)) {
        RegisterUiTypes(TypeRegistry::Global());
        world.GetScreen().Resize(720, 1280);
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    /// A UI element under `parent` (the canvas when null) with anchors, pivot, position and size.
    RectTransform* Element(const std::string& name, GameObject* parent, glm::vec2 anchorMin,
                           glm::vec2 anchorMax, glm::vec2 anchoredPosition, glm::vec2 sizeDelta,
                           glm::vec2 pivot = glm::vec2(0.5f)) {
        GameObject* object = world.CreateObject(name, parent ? parent : canvasObject);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(anchoredPosition);
        rect->SetSizeDelta(sizeDelta);
        return rect;
    }

    void Frame(std::function<void(Input&)> input = {}) {
        feeder.next = std::move(input);
        world.RunFrame(1.0 / 60.0);
    }
    void Press(glm::vec2 p) {
        Frame([p](Input& in) { in.PressPointer(p); });
    }
    void Move(glm::vec2 p) {
        Frame([p](Input& in) { in.MovePointer(p); });
    }
    void Release() {
        Frame([](Input& in) { in.ReleasePointer(); });
    }

    World world;
    InputFeeder& feeder;
    UiSystem& ui;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::test
