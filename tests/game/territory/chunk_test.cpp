/*
 * Takes territory chunks through their life: locked, paid for step by step, finished, and shown
 * again in a later run. The preference store holds an open flag and a progress for a chunk, so
 * tests write those keys between Boot and Load and read them back after each action. DoProgress
 * moves money into progress, ProgressFinish returns the surplus, opens the chunk and animates it,
 * and ChunkManager's UpdateBorders brings the walls of open neighbours up to date. A closing test
 * covers the fence that follows a wall's collider.
 */
#include "game/territory/Chunk.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/territory/ChunkManager.h"
#include "game/territory/Spawner.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

/// Main with an edge wall and a wall to Chicken; Chicken (price 100, inactive while locked) with
/// its own wall to Main and one to Goat; Goat locked. Each chunk has a spawner with no animals.
std::string ChunkObjects(int pointsPerStep = 10, int multiplier = 1) {
    // Each collider uses one word as both id and name: borders refer to the id, while the tests
    // look it up by name. Every entry begins with a comma because the list follows the HUD
    // objects.
    std::string walls;
    for (const char* name :
         {"WallMainChicken", "TriggerMainChicken", "WallMainEdge", "TriggerMainEdge", "WallChickenMain",
          "TriggerChickenMain", "WallChickenGoat", "TriggerChickenGoat"})
        walls += std::string(R"(, {"id": ")") + name + R"(", "name": ")" + name +
                 R"(", "components": [{"type": "BoxCollider"}]})";
    // Leaves its JSON object open on purpose: Main closes it at once, while the locked chunks
    // first add "enabled": false. The chunk's own object serves as the container for the animals.
    const auto spawner = [](const std::string& chunk) {
        return R"({"type": "Spawner", "_maxCount": 0, "_animalsContainer": "@)" + chunk +
               R"(", "_chunk": "@)" + chunk + "\"";
    };
    // Chicken is given a scale of 2 so that a return to the scene's scale can be told from a plain
    // 1. Its curve is a straight line from 0 to 1, and Goat has no borders of its own, so its
    // walls are never part of a check.
    return HudObjects() + walls + R"(,
  {"name": "Chunks", "components": [{"type": "ChunkManager", "_moneyPointsPerFrame": )" +
           std::to_string(pointsPerStep) + R"(, "chunks": ["@main", "@chicken", "@goat"]}]},
  {"id": "main", "name": "Main", "components": [{"type": "Chunk", "_chunkID": "Main", "_spawner": "@main",
      "_chunkBorders": [
        {"_borderChunk": "@chicken", "_borderCollider": "@WallMainChicken", "_triggerCollider": "@TriggerMainChicken"},
        {"_isEdge": true, "_borderCollider": "@WallMainEdge", "_triggerCollider": "@TriggerMainEdge"}]},
    )" + spawner("main") +
           R"(}]},
  {"id": "chicken", "name": "Chicken", "active": false, "scale": [2, 2, 2], "components": [
    {"type": "Chunk", "_chunkID": "Chicken", "_price": 100, "_moneyPerFrameMultiplier": )" +
           std::to_string(multiplier) + R"(,
      "_curve": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                          {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]},
      "_spawner": "@chicken", "_counters": ["@counter"],
      "_chunkBorders": [
        {"_borderChunk": "@main", "_borderCollider": "@WallChickenMain", "_triggerCollider": "@TriggerChickenMain"},
        {"_borderChunk": "@goat", "_borderCollider": "@WallChickenGoat", "_triggerCollider": "@TriggerChickenGoat"}]},
    )" + spawner("chicken") +
           R"(, "enabled": false}]},
  {"id": "goat", "name": "Goat", "active": false, "components": [{"type": "Chunk", "_chunkID": "Goat",
      "_price": 300, "_spawner": "@goat"}, )" +
           spawner("goat") + R"(, "enabled": false}]},
  {"id": "counter", "name": "Counter", "components": [{"type": "ChunkProgressCounter", "_total": "@total",
      "_progress": "@progress"}], "children": [
    {"id": "total", "name": "Total", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "progress", "name": "Progress", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
)";
}

class ChunkTest : public TerritoryFixture {
protected:
    // A negative progress leaves the key unwritten, as on a fresh install; 0 stores a real zero.
    // Money and progress are stored before the scene loads, so the chunks find them when they
    // start.
    void Start(int money, int chickenProgress = -1, const std::string& objects = ChunkObjects()) {
        Boot();
        Data().SetMoney(money);
        if (chickenProgress >= 0) Store().SetInt("Chicken_progress", chickenProgress);
        Load(objects);
        Frames(1);
    }
    Chunk& ChunkNamed(const std::string& name) { return Get<Chunk>(name); }
    bool Enabled(const std::string& collider) { return Get<engine::BoxCollider>(collider).Enabled(); }
};

TEST_F(ChunkTest, FreshInstallStoresMainOpenAndTheOthersLocked) {
    Start(0);
    // The default of -1 tells a flag that was never written from one stored as 0.
    EXPECT_EQ(Store().GetInt("Main", -1), 1);
    EXPECT_EQ(Store().GetInt("Chicken", -1), 0);
    EXPECT_EQ(Store().GetInt("Goat", -1), 0);
    EXPECT_FALSE(Store().HasKey("Main_progress"));
    EXPECT_FALSE(Store().HasKey("Chicken_progress"));
    EXPECT_TRUE(ChunkNamed("Main").Activated());
    EXPECT_FALSE(ChunkNamed("Chicken").Activated());
    EXPECT_FALSE(Named("Chicken").ActiveSelf()) << "locked chunks stay as the scene has them";
    EXPECT_FALSE(Get<Spawner>("Chicken").Enabled());

    EXPECT_TRUE(Enabled("WallMainChicken")) << "the neighbour is locked";
    EXPECT_TRUE(Enabled("TriggerMainChicken"));
    EXPECT_TRUE(Enabled("WallMainEdge")) << "edge walls never open";
    // There is no chunk to buy behind an edge, so its trigger is off while its wall stays up.
    EXPECT_FALSE(Enabled("TriggerMainEdge"));
}

TEST_F(ChunkTest, ADamagedMainFlagIsRewrittenAtStart) {
    Boot();
    Store().SetInt("Main", 0);
    // Set against its default of locked, to show that only Main's flag is corrected.
    Store().SetInt("Goat", 1);
    Load(ChunkObjects());
    Frames(1);
    EXPECT_EQ(Store().GetInt("Main", -1), 1);
    EXPECT_EQ(Store().GetInt("Goat", -1), 1) << "an existing flag is kept";
}

TEST_F(ChunkTest, PurchaseStepsPayTheWholeStepAndTheLastMoney) {
    struct Case {
        int money, progress, pointsPerStep, multiplier;
        std::vector<std::pair<int, int>> moneyAndProgressAfterEachStep;
    };
    // A step pays points times multiplier, or all the money if there is less: 25 goes down by 10,
    // 10 and 5, and a fourth step changes nothing. The price of 100 doesn't cut a step short, so
    // 95 becomes 105 for a full 10, or 103 with 8 left. With 5 points and multiplier 3 a step is
    // 15.
    const Case cases[] = {
        {25, 0, 10, 1, {{15, 10}, {5, 20}, {0, 25}, {0, 25}}},
        {50, 95, 10, 1, {{40, 105}}},
        {8, 95, 10, 1, {{0, 103}}},
        {10, 0, 10, 1, {{0, 10}}},
        {100, 0, 5, 3, {{85, 15}, {70, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "money " << c.money << " progress " << c.progress);
        Start(c.money, c.progress, ChunkObjects(c.pointsPerStep, c.multiplier));
        Chunk& chicken = ChunkNamed("Chicken");
        // The scene has Chicken inactive while it is locked, so the test switches it on itself.
        Named("Chicken").SetActive(true);
        for (const auto& [money, progress] : c.moneyAndProgressAfterEachStep) {
            chicken.DoProgress();
            EXPECT_EQ(Data().Money(), money);
            EXPECT_EQ(chicken.MoneyProgress(), progress);
            // Progress is stored with each step, so leaving the game between steps loses nothing
            // already paid.
            EXPECT_EQ(Store().GetInt("Chicken_progress"), progress);
        }
        // The counter on the HUD needs this time to count to the stored amount.
        RunFor(1.1);
        EXPECT_EQ(Get<engine::Text>("MoneyCounter").GetText(), std::to_string(Data().Money()));
    }
}

TEST_F(ChunkTest, FinishingReturnsWhatWasPaidBeyondThePrice) {
    struct Case {
        int money, progress, moneyAfterStep, moneyAfterFinish;
    };
    // The refund is progress minus the price of 100: 95 + 8 gives 103 and returns 3, 95 + 10 gives
    // 105 and returns 5 on top of 40, and exactly 100 returns nothing.
    const Case cases[] = {{8, 95, 0, 3}, {50, 95, 40, 45}, {10, 90, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "money " << c.money << " progress " << c.progress);
        Start(c.money, c.progress);
        Chunk& chicken = ChunkNamed("Chicken");
        Named("Chicken").SetActive(true);
        chicken.DoProgress();
        EXPECT_EQ(Data().Money(), c.moneyAfterStep);
        // An empty callback is allowed, and the refund is stored before any frame runs.
        chicken.ProgressFinish(nullptr);
        EXPECT_EQ(Data().Money(), c.moneyAfterFinish);
        // Lets the opening play to its end, where a second refund would show.
        RunFor(1.1);
        EXPECT_EQ(Data().Money(), c.moneyAfterFinish) << "returned once";
        EXPECT_EQ(Get<engine::Text>("MoneyCounter").GetText(), std::to_string(c.moneyAfterFinish));
    }
}

TEST_F(ChunkTest, AStepWithoutMoneyOnlyRemembersTheProgress) {
    Start(0, 40);
    Chunk& chicken = ChunkNamed("Chicken");
    Named("Chicken").SetActive(true);
    // Nothing is paid, yet the step still sets where the counter starts: without that it would
    // count up from an older value instead of from 40 to 40.
    chicken.DoProgress();
    EXPECT_EQ(chicken.MoneyProgress(), 40);
    EXPECT_EQ(Data().Money(), 0);
    chicken.UpdateCounters();
    RunFor(1.1);
    EXPECT_EQ(Get<engine::Text>("Progress").GetText(), "40") << "counts from the progress to itself";
}

TEST_F(ChunkTest, UpdateCountersCountsFromThePreviousProgress) {
    Start(1000, 30);
    Chunk& chicken = ChunkNamed("Chicken");
    Named("Chicken").SetActive(true);
    chicken.DoProgress();
    chicken.UpdateCounters();
    Frames(1);
    // One frame into the count from 30 to 40 the text must already have left any start at 0 and
    // not yet have reached 40.
    const int first = std::stoi(Get<engine::Text>("Progress").GetText());
    EXPECT_GE(first, 30);
    EXPECT_LT(first, 40);
    RunFor(1.1);
    EXPECT_EQ(Get<engine::Text>("Progress").GetText(), "40");
}

TEST_F(ChunkTest, PaidChunkGrowsIntoViewThenCallsBackAndStartsItsSpawner) {
    Start(10, 95);
    Chunk& chicken = ChunkNamed("Chicken");
    // Paid while Chicken is still inactive; finishing is what switches it on. The progress is now
    // 105, past the price.
    chicken.DoProgress();
    int calls = 0;
    bool spawnerWasOffAtCallback = false;
    // The callback notes the spawner's state at the moment it runs, which is how the order of the
    // two is checked afterwards. It also updates the borders, and that drops Main's wall towards
    // Chicken.
    chicken.ProgressFinish([&] {
        ++calls;
        spawnerWasOffAtCallback = !Get<Spawner>("Chicken").Enabled();
        ChunkManager::Instance()->UpdateBorders();
    });
    EXPECT_EQ(Store().GetInt("Chicken"), 1) << "stored before any animation";
    EXPECT_TRUE(Named("Chicken").ActiveSelf());
    // Active but at zero scale from the start, so the chunk grows from nothing instead of showing
    // first at full size.
    EXPECT_EQ(Named("Chicken").GetTransform().LocalScale(), glm::vec3(0.f));
    EXPECT_FALSE(Enabled("WallChickenMain")) << "its own side to the open neighbour drops at once";
    EXPECT_FALSE(Enabled("TriggerChickenMain"));
    EXPECT_TRUE(Enabled("WallMainChicken")) << "the open neighbour's side waits for the callback";
    EXPECT_TRUE(Enabled("WallChickenGoat")) << "Goat is locked";

    // Halfway through, the scale has to lie strictly between 0 and 2, with callback and spawner
    // still waiting for the end.
    RunFor(0.5);
    const float half = Named("Chicken").GetTransform().LocalScale().x;
    EXPECT_GT(half, 0.f);
    EXPECT_LT(half, 2.f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Get<Spawner>("Chicken").Enabled());
    // Brings the total to 1.1 s, by which time the growth has ended and the callback has run
    // exactly once.
    RunFor(0.6);
    EXPECT_EQ(Named("Chicken").GetTransform().LocalScale(), glm::vec3(2.f)) << "back to the scene's scale";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(spawnerWasOffAtCallback) << "callback first, then the spawner";
    EXPECT_TRUE(Get<Spawner>("Chicken").Enabled());
    EXPECT_FALSE(Enabled("WallMainChicken"));
    EXPECT_EQ(Named("Counter").GetTransform().LocalScale(), glm::vec3(0.f)) << "counters shrink away";
}

TEST_F(ChunkTest, ChunkOpenedInAnEarlierRunShowsAtOnceWithoutCallback) {
    Boot();
    // Stored before the scene loads, as an earlier run would have left it.
    Store().SetInt("Chicken", 1);
    Load(ChunkObjects());
    // Loading alone changes nothing; the stored flag takes effect in the first frame.
    EXPECT_FALSE(Named("Chicken").ActiveSelf());
    Frames(1);
    EXPECT_TRUE(Named("Chicken").ActiveSelf());
    EXPECT_EQ(Named("Chicken").GetTransform().LocalScale(), glm::vec3(2.f)) << "no scaling";
    EXPECT_TRUE(Get<Spawner>("Chicken").Enabled()) << "spawner enabled at once";
    EXPECT_FALSE(Enabled("WallChickenMain"));
    EXPECT_FALSE(Enabled("WallMainChicken")) << "Chicken was stored as open when Main dropped its walls";
    // The chunk appears at once, but its counters still take time to shrink away.
    RunFor(1.1);
    EXPECT_EQ(Named("Counter").GetTransform().LocalScale(), glm::vec3(0.f));
    EXPECT_FALSE(Named("Goat").ActiveSelf());
}

TEST_F(ChunkTest, InstanceIsFoundAgainAfterTheSceneReloads) {
    Start(0);
    // Belongs to the scene that the next Load replaces, so it is not used after that.
    ChunkManager* first = ChunkManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MoneyPointsPerFrame(), 10);
    // 25 points instead of 10 tell the new manager from the old one.
    Load(ChunkObjects(25));
    Frames(1);
    ChunkManager* second = ChunkManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->MoneyPointsPerFrame(), 25);
    EXPECT_EQ(second->Chunks().size(), 3u);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The fence component sits on the wall and the model is its child, so switching the model off
// leaves the component running and able to raise it again.
TEST_F(ChunkTest, AFenceSinksAwayWhenItsWallOpensAndRisesWhenItCloses) {
    Boot();
    Load(R"({"id": "wall", "name": "Wall", "components": [{"type": "BoxCollider"},
              {"type": "BorderFence", "_wall": "@wall", "_model": "@model"}],
             "children": [{"id": "model", "name": "Model", "scale": [1, 2, 1]}]})");
    Frames(1);
    engine::GameObject& model = Named("Model");
    EXPECT_TRUE(model.ActiveSelf());
    // Only the collider is switched, as an opening border does; the fence has to notice the change
    // by itself.
    Get<engine::BoxCollider>("Wall").SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(model.ActiveSelf()) << "sinking";
    // Long enough for the sinking to finish, after which the model is switched off.
    RunFor(0.7);
    EXPECT_FALSE(model.ActiveSelf());
    Get<engine::BoxCollider>("Wall").SetEnabled(true);
    RunFor(0.7);
    EXPECT_TRUE(model.ActiveSelf());
    // The uneven scale shows that the model returns to its own size and not to a uniform 1.
    EXPECT_EQ(model.GetTransform().LocalScale(), glm::vec3(1.f, 2.f, 1.f));
}

}  // namespace
}  // namespace game::test
