/*
 * Builds small worlds in code and compares the JSON that DumpObjects makes of them with
 * hand-written values. The first test covers the object tree: names, flags, world positions and
 * component names. The second covers what UI elements add, a rectangle in window pixels and a flag
 * for whether they draw anything.
 */
#include <gtest/gtest.h>

#include "app/ObjectDump.h"
#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/TimeManager.h"

namespace app::testing {

// Left out of the registration, so the dump has no registered name for it and gives its qualified
// C++ name instead, unlike TimeManager.
class Unregistered : public engine::Component {};

TEST(ObjectDump, TreeWithWorldPositionsAndComponentNames) {
    RegisterAllTypes();
    engine::World world;
    engine::GameObject* root = world.CreateObject("Root");
    root->SetTag("Player");
    root->SetLayer(3);
    root->GetTransform().SetPosition({1.f, 2.f, 3.f});
    engine::GameObject* child = world.CreateObject("Child", root);
    // The dump gives world positions: the root's (1, 2, 3) plus this offset is (2, 2, 3).
    child->GetTransform().SetLocalPosition({1.f, 0.f, 0.f});
    child->AddComponent<framework::TimeManager>();
    child->AddComponent<Unregistered>();
    child->SetActive(false);
    // Called on the root alone, yet the child is expected to be persistent too, while Second is
    // not.
    world.DontDestroyOnLoad(*root);
    world.CreateObject("Second");

    // Both sides are compared as dumped text, so the expected JSON is parsed first to drop its
    // layout.
    EXPECT_EQ(DumpObjects(world).Dump(), engine::Value::Parse(R"([
        {"name": "Root", "tag": "Player", "layer": 3, "active": true, "persistent": true, "scene": "",
         "position": [1, 2, 3], "components": [],
         "children": [
            {"name": "Child", "tag": "Untagged", "layer": 0, "active": false, "persistent": true, "scene": "",
             "position": [2, 2, 3], "components": ["TimeManager", "app::testing::Unregistered"], "children": []}]},
        {"name": "Second", "tag": "Untagged", "layer": 0, "active": true, "persistent": false, "scene": "",
         "position": [0, 0, 0], "components": [], "children": []}
    ])")
                                             .Dump());
}

TEST(ObjectDump, UiElementsGiveTheirWindowRectangleAndWhetherTheyDraw) {
    RegisterAllTypes();
    engine::World world;
    world.GetScreen().Resize(400, 300);
    world.AddSystem<engine::UiSystem>(world);
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Equal minimum and maximum anchors make the size delta the element's full size, and the pivot
    // (0, 1) makes the position that of its top-left corner.
    auto add = [&](const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        engine::GameObject* object = world.CreateObject(name, canvas);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetPivot({0.f, 1.f});
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return object;
    };
    // Top-left anchored 10 px in and 20 px down (y up in canvas units), 50 x 30; scaled by 2.
    engine::GameObject* image = add("Image", {0.f, 1.f}, {10.f, -20.f}, {50.f, 30.f});
    image->AddComponent<engine::Image>();
    // Scaling is about the pivot, so the top-left corner stays at (10, 20) and 50 x 30 grows to
    // 100 x 60.
    image->GetTransform().SetLocalScale({2.f, 2.f, 1.f});
    engine::GameObject* clear = add("Clear", {0.f, 1.f}, {0.f, 0.f}, {10.f, 10.f});
    clear->AddComponent<engine::Image>()->SetAlpha(0.f);
    // Anchored to the bottom-right corner: x is 400 - 100 = 300, and 100 up from the bottom is 300
    // - 100 = 200 down from the top.
    add("Container", {1.f, 0.f}, {-100.f, 100.f}, {100.f, 100.f});
    engine::GameObject* hidden = add("Hidden", {0.f, 1.f}, {0.f, 0.f}, {10.f, 10.f});
    hidden->AddComponent<engine::Image>();
    hidden->SetActive(false);

    const engine::Value dump = DumpObjects(world);
    const engine::Value::Array& children = dump.AsArray()[0].Find("children")->AsArray();
    // The index is the order in which add created the elements: Image, Clear, Container, Hidden.
    auto rect = [&](size_t i) { return children[i].Find("screenRect")->Dump(); };
    auto drawn = [&](size_t i) { return children[i].Find("drawn")->AsBool(); };
    EXPECT_EQ(rect(0), "[10,20,100,60]");
    EXPECT_TRUE(drawn(0));
    EXPECT_FALSE(drawn(1)) << "fully transparent";
    EXPECT_EQ(rect(2), "[300,200,100,100]");
    EXPECT_FALSE(drawn(2)) << "nothing to draw";
    EXPECT_EQ(rect(3), "[0,0,10,10]");
    EXPECT_FALSE(drawn(3)) << "inactive";
    EXPECT_EQ(dump.AsArray()[0].Find("screenRect")->Dump(), "[0,0,400,300]")
        << "the canvas covers the window";
}

}  // namespace app::testing
