/*
 * Follows spawned animals from cloning through death to their return. Start writes the asset
 * files, loads a scene that refers to them and runs one frame, in which the spawner fills its
 * container and subscribes to each animal's death. A kill then bursts out loot, and once the
 * pieces have arrived a delayed call revives the same animal instead of cloning another. Disabling
 * and enabling the spawner cuts across that cycle, so several tests do it while an animal is dead,
 * pending or destroyed.
 */
#include <glm/geometric.hpp>

#include "game/hunting/Animal.h"
#include "game/hunting/LootController.h"
#include "game/hunting/WanderAI.h"
#include "game/territory/Spawner.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

class SpawnerTest : public TerritoryFixture {
protected:
    /// A chunk of radius 6 whose spawner fills the container at (20, 0, 30) up to `maxCount`
    /// around the offset (-10, 5, 4); `presentChildren` inactive animals already sit in it.
    Spawner& Start(int maxCount, int presentChildren = 0, bool enabled = true, bool activeTemplate = true) {
        // Two pieces of three points make the 6 meat that a kill is worth in the tests below.
        assets.Resource("Beast", R"({"type": "AnimalProperties", "_health": 2, "_speed": 2, "_maxSpeed": 4,
                                      "_lootPiecesCount": 2, "_lootPointsInOnePiece": 3})");
        assets.Prefab("Piece", R"({"id": "piece", "components": [{"type": "SphereCollider"},
                                     {"type": "Loot", "_collider": "@piece"}]})");
        assets.Prefab("Beast", std::string(R"({"id": "beast", "active": )") +
                                   (activeTemplate ? "true" : "false") +
                                   R"(, "components": [{"type": "BoxCollider"}, {"type": "Animator"},
            {"type": "WanderAI", "_animator": "@beast", "_animal": "@beast", "minWaitTime": 0.5, "maxWaitTime": 1},
            {"type": "LootController", "_lootTemplate": "prefab:Piece", "_animal": "@beast"},
            {"type": "Animal", "_animalProperties": "Beast", "_lootController": "@beast", "_mesh": "@body",
             "_collider": "@beast", "_animator": "@beast"}],
          "children": [{"id": "body", "name": "Body"}]})");
        std::string present;
        // The separator goes before every entry but the first, so a count of 0 leaves an empty but
        // valid child list.
        for (int i = 0; i < presentChildren; ++i)
            present +=
                std::string(i ? ", " : "") + R"({"prefab": "Beast", "name": "Present", "active": false})";
        Boot();
        Load(HudObjects() + R"(,
  {"id": "chunk", "name": "Chunk", "components": [{"type": "Chunk", "_chunkID": "Main", "_radius": 6}]},
  {"id": "container", "name": "Animals", "position": [20, 0, 30], "children": [)" +
             present + R"(]},
  {"name": "Spawner", "components": [{"type": "Spawner", "enabled": )" +
             (enabled ? "true" : "false") + R"(, "_chunk": "@chunk", "_animalTemplate": "prefab:Beast",
     "_animalsContainer": "@container", "_maxCount": )" +
             std::to_string(maxCount) + R"(, "_offset": [-10, 5, 4]}]})");
        Frames(1);
        return Get<Spawner>("Spawner");
    }
    // The disc is centred on the offset's x and z, (-10, 4), and is not shifted by the container's
    // position. The offset's height of 5 must not show up: y has to be exactly 0. The small slack
    // covers float error at the rim.
    static bool InDisc(const glm::vec3& p) {
        return p.y == 0.f && glm::distance(glm::vec2(p.x, p.z), glm::vec2(-10.f, 4.f)) <= 6.f + 1e-4f;
    }
    /// One shot that kills: the meat bursts out and flies (to where it is, with no hunter).
    static void Kill(Animal& animal) { animal.TakeDamage(100.f); }
};

TEST_F(SpawnerTest, FillsTheContainerUpToTheCountAndTracksOnlyItsOwn) {
    // Two children are already present, so only three are cloned to reach five. The two count
    // towards the total but are neither tracked nor activated.
    Spawner& spawner = Start(5, 2);
    EXPECT_EQ(Named("Animals").GetTransform().ChildCount(), 5);
    ASSERT_EQ(spawner.Animals().size(), 3u);
    for (const auto& animal : spawner.Animals()) {
        EXPECT_TRUE(animal->GetGameObject().ActiveSelf());
        EXPECT_FALSE(animal->IsDead());
        EXPECT_EQ(animal->OnAnimalDeath.Count(), 1);
        // The wandering square is centred on the container, not on the offset.
        EXPECT_EQ(animal->AI()->randomX, glm::vec2(14.f, 26.f));
        // Both ranges are the container's centre plus and minus the chunk's radius of 6: 20 gives
        // 14 to 26, and 30 gives 24 to 36.
        EXPECT_EQ(animal->AI()->randomZ, glm::vec2(24.f, 36.f));
    }
    for (engine::Transform* child : Named("Animals").GetTransform().Children())
        if (child->GetGameObject().Name() == "Present") {
            EXPECT_FALSE(child->GetGameObject().ActiveSelf()) << "never activated";
        }
}

TEST_F(SpawnerTest, ClonesOfAnInactiveTemplateAreSetUpAndActivated) {
    // A clone of an inactive template starts out inactive, so the spawner has to switch it on
    // itself as well as set its wandering range.
    Spawner& spawner = Start(2, 0, true, false);
    ASSERT_EQ(spawner.Animals().size(), 2u);
    for (const auto& animal : spawner.Animals()) {
        EXPECT_TRUE(animal->GetGameObject().ActiveSelf());
        EXPECT_EQ(animal->AI()->randomX, glm::vec2(14.f, 26.f));
    }
}

TEST_F(SpawnerTest, SpawnPointsLieInTheDiscAroundTheOffsetAtGroundHeight) {
    Spawner& spawner = Start(0);
    // The bounds start inside out, so the first point sets both. The second component holds the
    // world's z.
    glm::vec2 low(1e9f), high(-1e9f);
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 p = spawner.SpawnPoint();
        ASSERT_TRUE(InDisc(p)) << p.x << ", " << p.y << ", " << p.z;
        low = glm::min(low, glm::vec2(p.x, p.z));
        high = glm::max(high, glm::vec2(p.x, p.z));
    }
    // The disc spans -16 to -4 in x and -2 to 10 in z, so each bound must come within 1 of the
    // rim. Points bunched near the centre would fail.
    EXPECT_LT(low.x, -15.f) << "the whole disc is used";
    EXPECT_GT(high.x, -5.f);
    EXPECT_LT(low.y, -1.f);
    EXPECT_GT(high.y, 9.f);
}

TEST_F(SpawnerTest, SpawnedAnimalsStartInTheDisc) {
    Spawner& spawner = Start(6);
    Frames(1);
    for (const auto& animal : spawner.Animals()) {
        // The first frame of wandering may have moved them a little towards their target.
        const glm::vec3 p = animal->GetTransform().Position();
        // Two frames have run by now, one of them in Start. At 4 units a second, the template's
        // _maxSpeed, that is about 0.13, well within the 0.5 of slack.
        EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(-10.f, 4.f)), 6.5f);
    }
}

TEST_F(SpawnerTest, DisablingPutsAnimalsAwayAndReenablingRevivesWithoutCloning) {
    Spawner& spawner = Start(3);
    Animal& victim = *spawner.Animals()[0];
    // One animal is dead when the spawner goes off, so enabling must handle both kinds: revive the
    // dead one without its usual wait and show the living ones again. The inactive animals still
    // count as children, which is why none are cloned.
    Kill(victim);
    EXPECT_TRUE(victim.IsDead());
    spawner.SetEnabled(false);
    for (const auto& animal : spawner.Animals()) {
        EXPECT_FALSE(animal->GetGameObject().ActiveSelf());
        EXPECT_EQ(animal->OnAnimalDeath.Count(), 0) << "unsubscribed";
    }
    spawner.SetEnabled(true);
    EXPECT_EQ(Named("Animals").GetTransform().ChildCount(), 3) << "no new animals";
    EXPECT_EQ(spawner.Animals().size(), 3u);
    EXPECT_FALSE(victim.IsDead()) << "revived at once";
    EXPECT_EQ(victim.Health(), 2.f);
    for (const auto& animal : spawner.Animals()) {
        EXPECT_TRUE(animal->GetGameObject().ActiveSelf());
        EXPECT_EQ(animal->OnAnimalDeath.Count(), 1) << "subscribed once";
    }
}

TEST_F(SpawnerTest, AKilledAnimalComesBackAfterItsMeatArrives) {
    Spawner& spawner = Start(1);
    Animal& animal = *spawner.Animals()[0];
    Kill(animal);
    // The meat is credited at the moment of the kill, before the pieces have flown anywhere.
    EXPECT_EQ(Data().Meat(), 6);
    RunFor(1.0);
    EXPECT_TRUE(animal.IsDead()) << "meat still on its way";
    RunFor(9.0);
    EXPECT_FALSE(animal.IsDead()) << "back within the longest delay";
    EXPECT_TRUE(animal.GetGameObject().ActiveSelf());
    EXPECT_EQ(animal.Health(), 2.f);
    EXPECT_EQ(Data().Meat(), 6) << "the arrivals add nothing";
}

TEST_F(SpawnerTest, OnlyDeadAnimalsWithAllMeatCollectedAreBroughtBack) {
    Spawner& spawner = Start(3);
    Animal& first = *spawner.Animals()[0];
    Animal& second = *spawner.Animals()[1];
    Animal& alive = *spawner.Animals()[2];
    Kill(first);
    RunFor(1.4);
    // The first one's meat has arrived and its own return is scheduled (at least 1 s away); its
    // count is cleared, and the second one's meat is only just bursting out.
    Kill(second);
    ASSERT_FALSE(first.LootController()->AllCollected());
    ASSERT_FALSE(second.LootController()->AllCollected());
    // This call must pass over all three: one is alive and neither dead one reports its meat as
    // collected. Waiting 0.3 s outlasts the 0.1 s delay, so an animal picked wrongly would already
    // be back.
    spawner.ReactivateDead(0.1f);
    RunFor(0.3);
    EXPECT_TRUE(first.IsDead());
    EXPECT_TRUE(second.IsDead());
    EXPECT_FALSE(alive.IsDead());
    RunFor(10.0);
    EXPECT_FALSE(first.IsDead()) << "each comes back after its own meat has arrived";
    EXPECT_FALSE(second.IsDead());
}

TEST_F(SpawnerTest, APendingReturnStillRunsWhenTheSpawnerIsDisabled) {
    Spawner& spawner = Start(1);
    Animal& animal = *spawner.Animals()[0];
    Kill(animal);
    RunFor(1.6);
    ASSERT_TRUE(animal.IsDead()) << "its meat has arrived and the return is pending";
    // Disabling hides the animal but does not cancel the return already scheduled, which later
    // activates it although the spawner is still off.
    spawner.SetEnabled(false);
    EXPECT_FALSE(animal.GetGameObject().ActiveSelf());
    RunFor(9.0);
    EXPECT_FALSE(animal.IsDead());
    EXPECT_TRUE(animal.GetGameObject().ActiveSelf()) << "the delayed call is bound to the animal";
}

TEST_F(SpawnerTest, DestroyedAnimalsAreSkipped) {
    Spawner& spawner = Start(3);
    // The tracked entry stays in the list and tests false once its animal is gone, so both
    // disabling and enabling have to step over it.
    world->DestroyImmediate(&spawner.Animals()[1]->GetGameObject());
    spawner.SetEnabled(false);
    spawner.SetEnabled(true);
    // Two children are left, so one clone is added at the end: the list has four entries, with
    // index 1 empty, while the container has three children.
    ASSERT_EQ(spawner.Animals().size(), 4u) << "the container is topped up again";
    EXPECT_FALSE(spawner.Animals()[1]);
    for (int i : {0, 2, 3})
        EXPECT_TRUE(spawner.Animals()[static_cast<size_t>(i)]->GetGameObject().ActiveSelf());
    EXPECT_EQ(Named("Animals").GetTransform().ChildCount(), 3);
}

}  // namespace
}  // namespace game::test
