// The claim every framework manager makes: the first instance is kept and persists, a later one
// removes its own object in the manager's chosen way, inside a frame or between frames.
#include "framework/core/PersistentSingleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace framework {
namespace {

struct Manager : engine::Component {
    static inline engine::Ref<Manager> instance;
    static inline DuplicateRemoval removal = DuplicateRemoval::Destroy;
    bool claimed = false;
    int updates = 0;
    void Awake() override { claimed = ClaimPersistentInstance(instance, *this, removal); }
    void Update() override { ++updates; }
};

/// Adds a second manager from inside a frame and records what is left of it right after.
struct Spawner : engine::Component {
    engine::Ref<engine::GameObject> spawned;
    bool aliveAfterAdd = false;
    bool activeAfterAdd = false;
    void Update() override {
        if (spawned) return;
        engine::GameObject* object = GetWorld().CreateObject("Second");
        spawned = object;
        object->AddComponent<Manager>();
        aliveAfterAdd = static_cast<bool>(spawned);
        activeAfterAdd = aliveAfterAdd && spawned->ActiveSelf();
    }
};

struct Case {
    const char* name;
    DuplicateRemoval removal;
    bool aliveAfterAddInFrame;
    bool activeAfterAddInFrame;
};

class PersistentSingleton : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        Manager::instance = nullptr;
        Manager::removal = GetParam().removal;
    }
    void TearDown() override { Manager::instance = nullptr; }

    engine::World world;
};

TEST_P(PersistentSingleton, TheFirstIsKeptAndPersistsAndASecondRemovesItsOwnObject) {
    Manager* first = world.CreateObject("First")->AddComponent<Manager>();
    EXPECT_TRUE(first->claimed);
    EXPECT_EQ(Manager::instance.Get(), first);
    EXPECT_TRUE(first->GetGameObject().IsPersistent());

    // Between frames every way of removing acts at once.
    engine::Ref<engine::GameObject> between = world.CreateObject("Between");
    between->AddComponent<Manager>();
    EXPECT_FALSE(between) << GetParam().name;

    auto* spawner = world.CreateObject("Spawner")->AddComponent<Spawner>();
    world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(spawner->aliveAfterAdd, GetParam().aliveAfterAddInFrame) << GetParam().name;
    EXPECT_EQ(spawner->activeAfterAdd, GetParam().activeAfterAddInFrame) << GetParam().name;
    EXPECT_FALSE(spawner->spawned) << GetParam().name << ": gone by the end of the frame";
    EXPECT_EQ(Manager::instance.Get(), first);
    EXPECT_EQ(first->updates, 1) << "the first goes on";

    // Once the first is gone, the next one claims the place.
    world.DestroyImmediate(&first->GetGameObject());
    Manager* next = world.CreateObject("Next")->AddComponent<Manager>();
    EXPECT_TRUE(next->claimed);
    EXPECT_EQ(Manager::instance.Get(), next);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, PersistentSingleton,
    ::testing::Values(Case{"Destroy", DuplicateRemoval::Destroy, true, true},
                      Case{"DeactivateAndDestroy", DuplicateRemoval::DeactivateAndDestroy, true, false},
                      Case{"DestroyAtOnce", DuplicateRemoval::DestroyAtOnce, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework
