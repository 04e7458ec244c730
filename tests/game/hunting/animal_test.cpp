/*
 * Follows an animal through its life: popping up on activation, wandering in legs, being injured,
 * dying, being hidden and asking for a respawn. It also checks the limits applied to its property
 * record. Wandering is random, so most tests narrow the x and z ranges to one value before
 * activation, which makes the end and duration of a leg computable. A hit changes health and
 * animator flags within the call, while the AI adjusts its leg in the frames that follow. That is
 * why the tests place the animal, set its ranges, activate it and only then hurt it.
 */
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/hunting/Animal.h"
#include "game/hunting/AnimalProperties.h"
#include "game/hunting/HuntingTypes.h"
#include "game/hunting/Loot.h"
#include "game/hunting/LootController.h"
#include "game/hunting/WanderAI.h"
#include "tests/game/hunting/HuntingFixture.h"

namespace game::test {
namespace {

class AnimalTest : public HuntingFixture {
protected:
    /// A goat placed in the scene with WanderAI overrides, not yet activated.
    Animal& PlaceGoat(const std::string& wanderOverrides = R"("_idleChance": 0)",
                      const std::string& extra = "") {
        // A new boot on each call gives looping tests a fresh goat with full health. The goat is
        // loaded inactive so that the caller can still set its ranges before the first leg is
        // drawn. `extra` is pasted behind the HUD's JSON and has to begin with a comma.
        Boot();
        Load(Hud() + extra +
             R"(, {"prefab": "Goat", "name": "Goat", "active": false, "overrides": {"WanderAI": {)" +
             wanderOverrides + "}}}");
        Frames(1);
        return *Named("Goat").GetComponent<Animal>();
    }
    /// Activates with every leg heading for one point.
    void ActivateTowards(Animal& animal, glm::vec3 target) {
        WanderAI& ai = *animal.GetComponent<WanderAI>();  // AI() is set once the object first wakes
        // Equal bounds leave the random draw a single outcome: a target of (12, 0, 0) gives a goat
        // at the origin a leg of 12 units. They must be set before Activate, which draws the first
        // leg at once.
        ai.randomX = {target.x, target.x};
        ai.randomZ = {target.z, target.z};
        animal.Activate();
    }
    engine::Animator& AnimatorOf(Animal& animal) { return *animal.GetComponent<engine::Animator>(); }
    glm::vec3 PositionOf(Animal& animal) { return animal.GetTransform().Position(); }
};

TEST(AnimalPropertiesLimits, TheEditorsLimitsApplyWhereTheRecordIsRead) {
    // This test does without the fixture, so the types are registered by hand. The loader needs
    // them to turn "AnimalProperties" into a record.
    RegisterHuntingTypes(engine::TypeRegistry::Global());
    testing_support::TempAssets assets;
    struct Case {
        const char* fields;
        float health, speed, maxSpeed;
        int32_t pieces, points;
    };
    // A negative health becomes 0 and both speeds are raised to at least 1, even from -1e30. Loot
    // points of -4 become 1 while 0 stays 0, and a negative piece count passes through unchanged.
    // Fields left out of the last row read as 0.
    const Case cases[] = {
        {R"("_health": -5, "_speed": 0.5, "_maxSpeed": -2, "_lootPiecesCount": -3, "_lootPointsInOnePiece": -4)",
         0.f, 1.f, 1.f, -3, 1},
        {R"("_health": 3, "_speed": 2.5, "_maxSpeed": 4, "_lootPiecesCount": 2, "_lootPointsInOnePiece": 0)",
         3.f, 2.5f, 4.f, 2, 0},
        {R"("_health": 0, "_speed": 1, "_maxSpeed": 1, "_lootPiecesCount": 0, "_lootPointsInOnePiece": 7)",
         0.f, 1.f, 1.f, 0, 7},
        {R"("_speed": -1e30)", 0.f, 1.f, 1.f, 0, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The cases share one asset folder. A name of its own keeps each case from reading the
        // record written for another.
        const std::string name = "Animal" + std::to_string(index++);
        assets.Resource(name, std::string(R"({"type": "AnimalProperties", )") + c.fields + "}");
        engine::World world({.assetRoot = assets.Root()});
        auto record = world.GetResources().Load<AnimalProperties>(name);
        EXPECT_EQ(record->Health(), c.health) << c.fields;
        EXPECT_EQ(record->Speed(), c.speed) << c.fields;
        EXPECT_EQ(record->MAXSpeed(), c.maxSpeed) << c.fields;
        EXPECT_EQ(record->LootPiecesCount(), c.pieces) << c.fields;
        EXPECT_EQ(record->LootPointsInOnePiece(), c.points) << c.fields;
    }
}

TEST_F(AnimalTest, HitsInjureAndDamageEqualToTheHealthKills) {
    struct Case {
        std::vector<float> hits;
        bool dead;
        float health;
    };
    // The goat starts with 4 points. A hit of exactly 4 kills, 10 stops at 0 instead of going to
    // -6, two hits of 2 add up to a kill, and three hits of 1 leave 1.
    const Case cases[] = {{{1.f}, false, 3.f},
                          {{4.f}, true, 0.f},
                          {{10.f}, true, 0.f},
                          {{2.f, 2.f}, true, 0.f},
                          {{1.f, 1.f, 1.f}, false, 1.f}};
    for (const Case& c : cases) {
        Animal& goat = PlaceGoat();
        ActivateTowards(goat, {0.f, 0.f, 0.f});
        ASSERT_EQ(goat.Health(), 4.f);
        for (float hit : c.hits)
            goat.TakeDamage(hit);
        EXPECT_EQ(goat.IsDead(), c.dead);
        EXPECT_EQ(goat.Health(), c.health);
        EXPECT_EQ(goat.IsInjured(), !c.dead) << "death clears the injury";
        EXPECT_EQ(AnimatorOf(goat).GetBool("Injured"), !c.dead);
        EXPECT_EQ(AnimatorOf(goat).GetBool("Die"), c.dead);
    }
}

TEST_F(AnimalTest, DeathHidesTheBodyAfterTheMinimumDelayOnRealTime) {
    Animal& goat = PlaceGoat();
    ActivateTowards(goat, {5.f, 0.f, 5.f});
    Frames(5);
    world->GetTime().SetTimeScale(0.5f);  // the body is hidden on real time, whatever the scale
    goat.TakeDamage(100.f);
    engine::BoxCollider& collider = *goat.GetComponent<engine::BoxCollider>();
    // The collider is off as soon as TakeDamage returns, with no frame in between.
    EXPECT_FALSE(collider.Enabled());
    const auto& loots = goat.LootController()->Loots();
    ASSERT_FALSE(loots.empty());
    for (const auto& loot : loots)
        EXPECT_TRUE(loot->GetGameObject().ActiveSelf()) << "the meat bursts out at once";
    const glm::vec3 at = PositionOf(goat);
    Frames(30);  // 0.5 s of real time
    EXPECT_EQ(PositionOf(goat), at) << "a dead animal stops wandering";
    EXPECT_TRUE(Named("Mesh").ActiveSelf());
    // Together with the 30 before, this makes 61 frames, just over 1 s of real time. On scaled
    // time only about half a second would have passed and the body would still be showing.
    Frames(31);
    EXPECT_FALSE(goat.GetTransform().Find("Mesh")->GetGameObject().ActiveSelf());
    // The flag is cleared along with the hiding, so it does not carry over into the next life.
    EXPECT_FALSE(AnimatorOf(goat).GetBool("Die"));
}

TEST_F(AnimalTest, RespawnDelaysAreDrawnWithinBothBoundsAndOnlyWhenSomeoneListens) {
    Animal& goat = PlaceGoat();
    std::vector<float> delays;
    goat.Respawn();  // nobody listens: nothing happens
    goat.OnAnimalDeath.Add([&](float delay) { delays.push_back(delay); });
    for (int i = 0; i < 500; ++i)
        goat.Respawn();
    // 501 calls were made. Exactly 500 delays show that the call without a listener was dropped
    // and not delivered later.
    ASSERT_EQ(delays.size(), 500u);
    const auto [low, high] = std::minmax_element(delays.begin(), delays.end());
    EXPECT_GE(*low, 1.f);
    EXPECT_LE(*high, 6.f);
    // These two checks make sure the draws reach both ends of the range from 1 to 6. If the draws
    // are even, the chance that 500 of them all miss the lowest tenth is about 0.98^500, or 4 in
    // 100,000.
    EXPECT_LT(*low, 1.1f);
    EXPECT_GT(*high, 5.9f);
}

TEST_F(AnimalTest, ActivationPopsAnInactiveAnimalUpFromZeroScaleWithFullHealth) {
    Animal& goat = PlaceGoat();
    ASSERT_FALSE(goat.GetGameObject().ActiveSelf());
    // The full scale has to be read now, since activation sets the scale to zero.
    const glm::vec3 scale = goat.GetTransform().LocalScale();
    ActivateTowards(goat, {0.f, 0.f, 0.f});
    EXPECT_TRUE(goat.GetGameObject().ActiveSelf());
    EXPECT_EQ(goat.GetTransform().LocalScale(), glm::vec3(0.f));
    Frames(6);
    const float mid = goat.GetTransform().LocalScale().x;
    EXPECT_GT(mid, 0.f);
    EXPECT_LT(mid, scale.x);
    // Six frames were still midway. After 18 frames, 0.3 s, the scale must equal the original
    // exactly, so repeated activations cannot make the animal drift in size.
    Frames(12);
    EXPECT_EQ(goat.GetTransform().LocalScale(), scale);

    goat.TakeDamage(1.f);
    // Putting an animal away is not a death. It hides the object and turns the collider off but
    // leaves the injury, unlike a killing hit.
    goat.Deactivate();
    EXPECT_FALSE(goat.GetGameObject().ActiveSelf());
    EXPECT_FALSE(goat.GetComponent<engine::BoxCollider>()->Enabled());
    goat.Activate();
    EXPECT_EQ(goat.Health(), 4.f);
    EXPECT_TRUE(goat.IsInjured()) << "only death clears an injury";
}

TEST_F(AnimalTest, AnInjuryHalfwayRunsTheRestOfTheLegAtTheInjuredSpeed) {
    Animal& goat = PlaceGoat();
    const float speed = goat.AnimalProperties()->Speed();
    const float maxSpeed = goat.AnimalProperties()->MAXSpeed();
    ActivateTowards(goat, {12.f, 0.f, 0.f});
    const float legTime = 12.f / speed;
    EXPECT_NEAR(goat.AI()->LegTime(), legTime, 1e-4f);
    RunUntil([&] { return goat.AI()->LegTimer() >= legTime * 0.5f; }, legTime);
    // RunUntil may overshoot the halfway point by part of a frame, so the real fraction is read
    // instead of assuming 0.5. With speeds of 2 and 4, a 6 s leg injured at 3 s becomes a 3 s leg
    // whose timer goes on from 1.5 s.
    const float fraction = goat.AI()->LegTimer() / goat.AI()->LegTime();
    const glm::vec3 at = PositionOf(goat);
    goat.TakeDamage(1.f);
    Frames(1);
    EXPECT_TRUE(goat.AI()->TimeRecalculated());
    EXPECT_NEAR(goat.AI()->LegTime(), 12.f / maxSpeed, 1e-4f);
    EXPECT_NEAR(goat.AI()->LegTimer(), fraction * 12.f / maxSpeed + kFrame, 1e-3f);
    EXPECT_GT(PositionOf(goat).x, at.x) << "the fraction walked stays";
    // One frame may move the goat by less than 0.2 units, the distance a speed of 12 covers in
    // 1/60 s. If the timer were kept while the leg time shrank, the goat would jump ahead and
    // break this limit.
    EXPECT_LT(PositionOf(goat).x - at.x, 12.f / 60.f);
    const double remaining = RunUntil([&] { return PositionOf(goat).x >= 12.f - 1e-3f; }, 10.0);
    // With the same speeds, half the leg is left and takes 0.5 * 3 = 1.5 s. The slack of 0.05 s is
    // three frames.
    EXPECT_NEAR(remaining, (1.f - fraction) * 12.f / maxSpeed, 0.05);
}

TEST_F(AnimalTest, AnAdjustmentLeftFromALifeCutShortIsForgottenAtActivation) {
    Animal& goat = PlaceGoat();
    ActivateTowards(goat, {12.f, 0.f, 0.f});
    Frames(30);
    goat.TakeDamage(1.f);
    Frames(1);
    ASSERT_TRUE(goat.AI()->TimeRecalculated());
    // Killed and put away in the same frame: the routines never see the death.
    goat.TakeDamage(100.f);
    goat.Deactivate();
    // Back at the origin, the next leg is 12 units long again, which the expected leg time at the
    // end relies on.
    goat.ChangePosition({0.f, 0.f, 0.f});
    ActivateTowards(goat, {12.f, 0.f, 0.f});
    EXPECT_FALSE(goat.IsInjured());
    // A flag left over from the old life could make the new leg look already adjusted. The injury
    // further down checks that this does not happen.
    EXPECT_FALSE(goat.AI()->TimeRecalculated());
    Frames(30);
    // A new injury in the new life still makes the animal flee at the injured speed.
    goat.TakeDamage(1.f);
    Frames(1);
    EXPECT_NEAR(goat.AI()->LegTime(), 12.f / goat.AnimalProperties()->MAXSpeed(), 1e-4f);
}

TEST_F(AnimalTest, AnInjuredAnimalEndsItsPauseAtTheNextStepAndPausesNoMore) {
    // Both bounds are 100 s, far longer than the test waits, so the pause cannot run out by itself
    // and only the injury can end it.
    Animal& goat = PlaceGoat(R"("_idleChance": 1, "minWaitTime": 100, "maxWaitTime": 100)");
    ActivateTowards(goat, {0.f, 0.f, 0.f});  // a zero-length leg, then a long pause
    Frames(3);
    ASSERT_TRUE(AnimatorOf(goat).GetBool("Idle"));
    // Changed during the pause, this affects the next leg drawn: 10 units along x from the origin,
    // as the expected leg time below assumes.
    goat.AI()->randomX = {10.f, 10.f};
    goat.TakeDamage(1.f);
    Frames(2);
    EXPECT_FALSE(AnimatorOf(goat).GetBool("Idle"));
    EXPECT_NEAR(goat.AI()->LegTime(), 10.f / goat.AnimalProperties()->MAXSpeed(), 1e-3f);
    // With an idle chance of 1 a healthy animal would pause after every leg; an injured one never.
    goat.AI()->randomX = {-10.f, 10.f};
    goat.AI()->randomZ = {-10.f, 10.f};
    // Ten seconds of short random legs. The flag is checked after each frame, because a pause that
    // began and ended between two later checks would go unseen.
    for (int frame = 0; frame < 600; ++frame) {
        world->RunFrame(kFrame);
        ASSERT_FALSE(AnimatorOf(goat).GetBool("Idle"));
    }
}

TEST_F(AnimalTest, AnObstacleAheadEndsTheLegAndANewTargetIsDrawnEachTime) {
    // The box is 1 unit deep around z = 1.6, so its near face is at z = 1.1, and it spans x from
    // -1.5 to 1.5, right in front of a goat at the origin.
    const std::string rock = R"(, {"name": "Rock", "layer": 10, "position": [0, 0, 1.6],
        "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [3, 1, 1]}]})";
    Animal& goat = PlaceGoat(R"("_idleChance": 0)", rock);
    // With z fixed at 30 the targets all lie beyond the rock, at most about 34° off straight
    // ahead. Only x differs between draws, so x alone tells one leg from another.
    goat.GetComponent<WanderAI>()->randomX = {-20.f, 20.f};
    goat.GetComponent<WanderAI>()->randomZ = {30.f, 30.f};
    goat.Activate();
    goat.GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));  // facing +z, at the rock
    std::vector<float> targets;
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1);
        targets.push_back(goat.AI()->currentRandomPos.x);
    }
    std::sort(targets.begin(), targets.end());
    // std::unique finds only neighbouring duplicates, hence the sort. It returns the end unchanged
    // when all five targets differ.
    EXPECT_EQ(std::unique(targets.begin(), targets.end()), targets.end()) << "a new leg every frame";

    // In the open the leg goes on.
    Named("Rock").SetActive(false);
    // The leg that was cut short at the rock may still be replaced here. After these two frames,
    // five more must leave the target as it is.
    Frames(2);
    const float x = goat.AI()->currentRandomPos.x;
    Frames(5);
    EXPECT_EQ(goat.AI()->currentRandomPos.x, x);
}

TEST_F(AnimalTest, ALegToTheSpotWhereTheAnimalStandsEndsAtTheNextStep) {
    Animal& goat = PlaceGoat(R"("_idleChance": 0)");
    ActivateTowards(goat, {0.f, 0.f, 0.f});
    EXPECT_EQ(goat.AI()->LegTime(), 0.f);
    Frames(20);
    // The leg time is 0, so a plain division of timer by leg time could give NaN. The exact
    // comparison would catch that as well, since NaN equals nothing.
    EXPECT_EQ(PositionOf(goat), glm::vec3(0.f));
    EXPECT_FALSE(goat.IsDead());
}

}  // namespace
}  // namespace game::test
