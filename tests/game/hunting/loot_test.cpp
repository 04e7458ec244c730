/*
 * Checks the meat an animal leaves behind, from the burst of pieces at death to their arrival at
 * the hunter, and the stack that shows carried meat on his back. The loot cases load a hunter and
 * one chicken, kill or reactivate the chicken, then step simulated time to either side of a known
 * moment and look at the pieces. A listener on the chicken's death event records how often a
 * respawn was asked for and whether the loot counted as collected at that instant. The stack case
 * needs no animal and only changes the meat total.
 */
#include "game/hunting/Loot.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/hunting/Animal.h"
#include "game/hunting/LootController.h"
#include "game/hunting/MeatStack.h"
#include "game/hunting/WanderAI.h"
#include "tests/game/hunting/HuntingFixture.h"

namespace game::test {
namespace {

class LootTest : public HuntingFixture {
protected:
    /// The hunter at the origin and a chicken standing 4 units away, activated; death
    /// requests are counted.
    Animal& StartWithChicken(const std::string& overrides = "") {
        // The argument is spliced into the prefab's overrides object right after the WanderAI
        // entry, so a non-empty value has to begin with a comma. The braces that close both
        // objects are added after it.
        Boot();
        Load(Hud() + "," + HunterScene() +
             R"(, {"prefab": "Chicken", "name": "Chicken", "position": [0, 0, 4],
              "overrides": {"WanderAI": {"_idleChance": 0})" +
             overrides + "}}");
        Frames(2);
        Animal& chicken = *Named("Chicken").GetComponent<Animal>();
        WanderAI& ai = *chicken.GetComponent<WanderAI>();
        // Both ends of each range are equal, so a draw has one possible result and the chicken's
        // walk does not vary between runs.
        ai.randomX = {0.f, 0.f};
        ai.randomZ = {4.f, 4.f};
        chicken.Activate();
        // The collected state is read inside the callback because the count is cleared once the
        // request has been raised; a check made after the frame would find false.
        chicken.OnAnimalDeath.Add([this, &chicken](float) {
            ++respawnRequests;
            allCollectedWhenAsked = chicken.LootController()->AllCollected();
        });
        Frames(1);
        return chicken;
    }
    /// Kills now, outside the hunter's aim.
    void Kill(Animal& animal) {
        world->GetInput().HoldJoystick(glm::vec2(0.f));  // keeps the hunter from aiming
        Frames(1);
        animal.TakeDamage(1000.f);
    }
    // Pieces are switched off on arrival and on activation, so the number of active ones tells how
    // many are still out.
    int ActivePieces(Animal& animal) {
        int count = 0;
        for (const auto& loot : animal.LootController()->Loots())
            count += loot->GetGameObject().ActiveSelf() ? 1 : 0;
        return count;
    }

    int respawnRequests = 0;
    bool allCollectedWhenAsked = false;
};

TEST_F(LootTest, TheWholeMeatIsCreditedOnceAtDeathAndTheLastArrivalAsksForTheRespawn) {
    Animal& chicken = StartWithChicken();
    const int total = chicken.AnimalProperties()->TotalMeatPoints();
    const int pieces = chicken.AnimalProperties()->LootPiecesCount();
    // With a single piece, crediting the whole value once and crediting piece by piece would give
    // the same numbers.
    ASSERT_GT(pieces, 1);
    Kill(chicken);
    EXPECT_EQ(Data().Meat(), total) << "credited at the burst, before any piece arrives";
    EXPECT_EQ(ActivePieces(chicken), pieces);
    EXPECT_EQ(Named("Panel").GetTransform().ChildCount(), 1) << "one pop-up";
    const std::string popUp =
        Named("Panel").GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>()->GetText();
    EXPECT_EQ(popUp, std::string("+").append(std::to_string(total))) << "the whole value, with the sign";
    for (const auto& loot : chicken.LootController()->Loots())
        EXPECT_FALSE(loot->GetComponent<engine::Collider>()->Enabled())
            << "colliders are off during the burst";

    engine::ParticleSystem& sparkle = Get<engine::ParticleSystem>("LootSparkle");
    RunFor(0.2);
    EXPECT_FALSE(sparkle.IsEmitting());
    RunFor(0.1);
    EXPECT_TRUE(sparkle.IsEmitting()) << "starts 0.25 s after the burst";
    RunFor(0.85);  // 1.15 s: the pieces fly
    EXPECT_EQ(respawnRequests, 0);
    EXPECT_EQ(ActivePieces(chicken), pieces);
    RunFor(0.2);  // 1.35 s: all arrived
    EXPECT_EQ(ActivePieces(chicken), 0);
    EXPECT_EQ(respawnRequests, 1);
    EXPECT_TRUE(allCollectedWhenAsked) << "the request is raised while the count is full";
    EXPECT_FALSE(chicken.LootController()->AllCollected()) << "and the count is cleared after it";
    EXPECT_FALSE(sparkle.IsEmitting());
    EXPECT_TRUE(Sounding("MeatPickup")) << "the pickup sounds";
    EXPECT_EQ(Data().Meat(), total) << "arrivals add nothing";
}

TEST_F(LootTest, PiecesFlyToWhereTheHunterStoodWhenTheFlightBegan) {
    Animal& chicken = StartWithChicken();
    Kill(chicken);
    RunFor(0.85);  // the flight begins at 0.8 s
    engine::Transform& hunter = Named("Hunter").GetTransform();
    const glm::vec3 destination = hunter.Position() + glm::vec3(0.f, 1.5f, 0.f);
    hunter.SetPosition(hunter.Position() + glm::vec3(6.f, 0.f, 0.f));
    RunFor(0.42);
    // At about 1.27 s the pieces are still out but nearly there. Had they followed the hunter,
    // they would be closing on a point 6 units further along x and would miss the 0.5 limit.
    for (const auto& loot : chicken.LootController()->Loots()) {
        ASSERT_TRUE(loot->GetGameObject().ActiveSelf());
        EXPECT_LT(glm::distance(loot->GetTransform().Position(), destination), 0.5f);
        EXPECT_LT(loot->GetTransform().LocalScale().x, 0.2f) << "shrinking as they go";
    }
}

TEST_F(LootTest, AnAnimalWithoutMeatPiecesCreditsNothingAndNeverAsksItself) {
    assets.Resource("NoMeat", R"({"type": "AnimalProperties", "_health": 1, "_speed": 1, "_maxSpeed": 1,
                                  "_lootPiecesCount": 0, "_lootPointsInOnePiece": 5})");
    Animal& chicken = StartWithChicken(R"(, "Animal": {"_animalProperties": "NoMeat"})");
    // With zero pieces none is outstanding, so the count is full from the start. The request comes
    // from the last arrival, and here nothing arrives.
    EXPECT_TRUE(chicken.LootController()->AllCollected());
    Kill(chicken);
    EXPECT_EQ(Data().Meat(), 0);
    RunFor(3.0);
    EXPECT_EQ(respawnRequests, 0);
    EXPECT_TRUE(chicken.LootController()->AllCollected());
}

TEST_F(LootTest, ActivationPutsEveryPieceAway) {
    Animal& chicken = StartWithChicken();
    Kill(chicken);
    RunFor(0.5);
    // Without pieces out at this point, the check after Activate() would pass without proving
    // anything.
    ASSERT_GT(ActivePieces(chicken), 0);
    chicken.Activate();
    EXPECT_EQ(ActivePieces(chicken), 0);
}

// The meat carried shows on the hunter's back: a piece a share of ten points, up to the stack's
// six, each popping in at full size.
TEST_F(LootTest, TheCarriedMeatStacksOnTheHuntersBackUpToItsPieces) {
    Boot();
    Load(Hud() + "," + HunterScene());
    const MeatStack& stack = Get<MeatStack>("MeatStack");
    const auto shown = [this] {
        int count = 0;
        for (engine::Transform* piece : Named("MeatStack").GetTransform().Children())
            if (piece->GetGameObject().ActiveSelf()) ++count;
        return count;
    };
    // Shares round up and the result stays between 0 and 6: 34 points are 3.4 shares, so 4 pieces.
    // The order matters too, as one stack goes from 6 down to 0 and back up to 2.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},      {10, 1}, {34, 4},
                                         {60, 6}, {100000, 6}, {-5, 0}, {20, 2}};
    for (const auto& [meat, pieces] : cases) {
        Data().SetMeat(meat);
        RunFor(0.3);
        EXPECT_EQ(shown(), pieces) << meat << " meat";
        EXPECT_EQ(stack.Shown(), pieces);
    }
    EXPECT_EQ(Named("Meat 1").GetTransform().LocalScale(), glm::vec3(1.f)) << "grown to full size";
    // With the share taken as 1, 25 points ask for 25 pieces and the limit of 6 applies.
    EXPECT_EQ(MeatStack::VisiblePieces(25, 0, 6), 6) << "a share of nothing counts as one point";
    EXPECT_EQ(MeatStack::VisiblePieces(25, 10, 0), 0);
}

}  // namespace
}  // namespace game::test
