#include <gtest/gtest.h>

#include "app/ObjectDump.h"
#include "app/Registration.h"
#include "framework/core/TimeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace app::testing {

class Unregistered : public engine::Component {};

TEST(ObjectDump, TreeWithWorldPositionsAndComponentNames) {
    RegisterAllTypes();
    engine::World world;
    engine::GameObject* root = world.CreateObject("Root");
    root->SetTag("Player");
    root->SetLayer(3);
    root->GetTransform().SetPosition({1.f, 2.f, 3.f});
    engine::GameObject* child = world.CreateObject("Child", root);
    child->GetTransform().SetLocalPosition({1.f, 0.f, 0.f});
    child->AddComponent<framework::TimeManager>();
    child->AddComponent<Unregistered>();
    child->SetActive(false);
    world.DontDestroyOnLoad(*root);
    world.CreateObject("Second");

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

}  // namespace app::testing
