/*
 * Runs the autoplay bot in small game worlds and checks what it chooses to do, how it walks, and
 * what it has spent, sold and logged by the end. Scene turns a Layout into scene text, Play builds
 * a world around it with the saved money and meat, and the tests then advance frames until a
 * condition holds or a time limit passes. World, log and saved data are shared through the
 * fixture, so Play has to come before anything that reads them. The last three tests use no bot:
 * they ask AutoplayMap directly for routes between three areas.
 */
#include "game/autoplay/AutoplayBot.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoplayMap.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/MovementController.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleShop.h"
#include "game/territory/Chunk.h"
#include "game/territory/ChunkManager.h"
#include "game/territory/RentalShop.h"
#include "tests/game/hunting/HuntingFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;
using Task = AutoplayBot::Task;

struct Layout {
    // Where Main's chickens come from: a disc of this radius around this point.
    glm::vec3 herd{0.f, 0.f, -11.f};
    // Written as Main's `_radius`, while `herd` becomes the Spawner's `_offset`.
    float herdRadius = 2.f;
    // The Spawner's `_maxCount`. Tests about selling or buying set it to 0, so that no kill can
    // add meat and change the sums they check.
    int animals = 2;
    bool shop = true;
    // Not part of the scene text: Play stores it as a preference before loading.
    bool chickenOpen = false;
    // The car-rental shop with its spot where the hunter starts.
    bool rental = false;
    // A wall on the obstacle layer across the way from the start to the butcher.
    bool obstacle = false;
};

/// Main with the hunter at its centre, the butcher to the south-west, a herd of chickens, the
/// rifle shop to the west and the locked Chicken area north behind a wall, sold through a zone
/// on Main's side of it.
std::string Scene(const Layout& layout) {
    // Formats a vector as a JSON array, so the default herd becomes [0, 0, -11]. Three %g numbers
    // with their punctuation stay well below the 96 characters of the buffer.
    const auto vec = [](const glm::vec3& v) {
        char text[96];
        std::snprintf(text, sizeof text, "[%g, %g, %g]", v.x, v.y, v.z);
        return std::string(text);
    };
    // The text is a bare list of objects. Parts placed before the hunter bring a trailing comma
    // and parts after it a leading one, so an optional part can be left out without breaking the
    // list.
    std::string scene = Hud() + "," + MainCamera() + ",";
    // The shop comes before the hunter, whose aiming subscribes to it when enabled.
    if (layout.shop) scene += R"({"prefab": "RifleShop", "position": [-9, 0, 3], "rotation": [0, 90, 0]},)";
    if (layout.rental) scene += R"({"prefab": "RentalShop", "position": [0, 0, 2.2]},)";
    scene += HunterScene() + R"(,
  {"id": "wallMain", "name": "WallMain", "layer": 10, "position": [0, 0, 15],
   "components": [{"type": "BoxCollider", "size": [30, 2.4, 0.5], "center": [0, 1.2, 0]}]},
  {"name": "Chunks", "components": [{"type": "ChunkManager", "chunks": ["@main", "@chicken"]}]},
  {"id": "main", "name": "Main", "components": [{"type": "Chunk", "_chunkID": "Main", "_radius": )" +
             std::to_string(layout.herdRadius) + R"(, "_spawner": "@spawner",
      "_chunkBorders": [{"_borderChunk": "@chicken", "_borderCollider": "@wallMain"}]}], "children": [
    {"id": "animals", "name": "Animals"},
    {"id": "spawner", "name": "Spawner", "components": [{"type": "Spawner", "_chunk": "@main",
      "_animalTemplate": "prefab:Chicken", "_animalsContainer": "@animals", "_maxCount": )" +
             std::to_string(layout.animals) + R"(, "_offset": )" + vec(layout.herd) + R"(}]}]},
  {"id": "chicken", "name": "ChickenArea", "active": false, "position": [0, 0, 30], "components": [
    {"type": "Chunk", "_chunkID": "Chicken", "_price": 150, "_counters": ["@counterChicken"],
     "_chunkBorders": [{"_borderChunk": "@main", "_borderCollider": "@wallMain"}]}]},
  {"prefab": "PurchaseZone", "id": "zoneChicken", "position": [6, 0, 12.5],
   "overrides": {"TriggerMoneyZone": {"_chunk": "@chicken", "_chunkProgress": "@counterChicken"}},
   "children": [{"prefab": "ProgressCounter", "id": "counterChicken", "position": [0, 0, 1.75]}]},
  {"id": "butcher", "name": "Butcher", "layer": 11, "position": [-6, 0, -4], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 2], "center": [0, 1, 0]},
    {"type": "ButcherShop", "_meatExchangeProps": "ButcherExchange", "_moneyTemplate": "prefab:FlyingCoin",
     "_meatTemplate": "prefab:FlyingMeat", "_lastPoint": "@counterPoint"}],
   "children": [{"id": "counterPoint", "name": "Counter Point", "position": [0, 1.5, 1]}]})";
    // Its centre (-3, 0, -2) is the midpoint of the straight line from the hunter's start at the
    // origin to the butcher at (-6, 0, -4). It is on layer 10, the same as the area wall.
    if (layout.obstacle)
        scene += R"(,
  {"name": "Obstacle", "layer": 10, "position": [-3, 0, -2], "rotation": [0, 45, 0],
   "components": [{"type": "BoxCollider", "size": [5, 2, 0.6], "center": [0, 1, 0]}]})";
    return scene;
}

// Fixture for the tests that run the bot. One test may call Play several times; each call replaces
// the world, so references to objects of the previous one must not be kept across it.
class AutoplayTest : public HuntingFixture {
protected:
    void SetUp() override {
        HuntingFixture::SetUp();
        assets.CopyShipped({"fonts"});
    }

    /// A world set up as the program's with --autoplay: the bot feeds the input before the UI
    /// reads it. `money` and `meat` are the saved values the scene starts with.
    void Play(int money, int meat, const Layout& layout = {}, uint64_t seed = 1) {
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        options.seed = seed;
        // The new world is constructed before the assignment destroys the old one.
        world = std::make_unique<engine::World>(options);
        // The fixture's Boot installs the systems without the autoplay option, which is why Play
        // builds its world itself instead of calling Boot.
        app::InstallStandardSystems(*world, {.autoplay = true});
        bot = world->GetSystem<AutoplayBot>();
        world->CreateObject("JsonManager")->AddComponent<framework::JsonManager>();
        world->CreateObject("DataManager")->AddComponent<framework::DataManager>();
        // Money, meat and the area's preference have to be stored before Load, because the scene's
        // objects start from them.
        Data().SetMoney(money);
        Data().SetMeat(meat);
        // The key is the area's `_chunkID`, and 1 marks it as open.
        if (layout.chickenOpen) engine::Preferences::Of(*world).SetInt("Chicken", 1);
        Load(Scene(layout));
    }

    glm::vec3 HunterAt() { return Named("Hunter").GetTransform().Position(); }
    Chunk& ChickenArea() { return Get<Chunk>("ChickenArea"); }
    // Tells whether an Info line begins with `start`. Searching backwards from position 0 can only
    // match at position 0, which makes rfind a prefix test.
    bool Logged(const std::string& start) const {
        for (const engine::LogLine& line : log.Lines())
            if (line.level == LogLevel::Info && line.text.rfind(start, 0) == 0) return true;
        return false;
    }
    // Adds one failure per line above Info level, so a failing test lists all the messages and not
    // just the first.
    void ExpectNoWarnings() {
        for (const engine::LogLine& line : log.Lines())
            if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
    }

    /// The price of the first rifle better than the default one, as the game's data sets it.
    int OpticPrice() {
        // A throwaway world loads the record, so the price can be read before Play has made a
        // world. Only the number leaves the function; nothing keeps pointing into the probe.
        engine::World probe({.assetRoot = assets.Root()});
        return probe.GetResources().Load<RifleProperties>("OpticRifle")->Price();
    }

    // Owned by the world: valid from Play until the next Play or until the world is reset.
    AutoplayBot* bot = nullptr;
};

TEST_F(AutoplayTest, ChoosesByWhatTheMoneyAndMeatPayFor) {
    // Chicken costs 150, the first better rifle more; meat sells at 5 a point.
    struct Case {
        int money;
        int meat;
        Task task;
    };
    const int optic = OpticPrice();
    // The cases below need the rifle to cost more than the area; otherwise "the area before the
    // rifle" would not be a choice of the cheaper thing.
    ASSERT_GT(optic, 150);
    // What counts is money plus five times the meat, compared with the area's 150: 20 meat gives
    // 100 and falls short, 30 gives exactly 150, and 100 money with 10 meat also gives 150.
    // Reaching the price exactly is enough.
    const Case cases[] = {
        {0, 0, Task::Hunt},         // nothing to sell: hunt
        {0, 20, Task::Hunt},        // 100 from the meat does not pay for the area yet
        {0, 30, Task::Sell},        // 150 does
        {100, 10, Task::Sell},      // with the money already held
        {150, 0, Task::BuyArea},    // the cheapest thing affordable first
        {optic, 0, Task::BuyArea},  // the area before the rifle
        {100, 200, Task::Sell},     // carrying a lot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("money " + std::to_string(c.money) + ", meat " + std::to_string(c.meat));
        // A fresh world per case, so the bot's earlier choice cannot carry over.
        Play(c.money, c.meat);
        Frames(3);
        EXPECT_EQ(bot->CurrentTask(), c.task);
        if (c.task == Task::BuyArea) {
            EXPECT_EQ(bot->AreaInPurchase(), &ChickenArea());
        }
    }

    // Once the area is open, the rifle is next.
    Play(OpticPrice(), 0, {.chickenOpen = true});
    Frames(3);
    EXPECT_EQ(bot->CurrentTask(), Task::VisitShop);
}

TEST_F(AutoplayTest, HuntsByWalkingIntoRangeAndStandingWithTheJoystickReleased) {
    // The disc has its default radius of 2, so the single chicken appears between 9 and 13 units
    // from the hunter, who has to walk before firing.
    Play(0, 0, {.herd = {0.f, 0.f, -11.f}, .animals = 1});
    Frames(3);
    ASSERT_EQ(bot->CurrentTask(), Task::Hunt);
    EXPECT_TRUE(world->GetInput().HeldJoystick().has_value()) << "the chicken is out of range: walk";

    const auto& movement = Get<MovementController>("Hunter");
    bool firedWhileWalking = false;
    // RunUntil evaluates the condition before each frame, so the lambda also serves as a probe
    // that watches for aiming while the hunter is running. On a timeout the returned time is at
    // least the limit, which is why a result below 30 means success.
    const double taken = RunUntil(
        [&] {
            if (Get<AimingController>("Hunter").AimTime() > 0.f && movement.IsRunning())
                firedWhileWalking = true;
            return Data().Meat() > 0;
        },
        30.0);
    EXPECT_LT(taken, 30.0) << "no kill";
    // The meat is credited first; the bot gets one more frame to count the kill.
    Frames(1);
    EXPECT_EQ(bot->Kills(), 1);
    EXPECT_FALSE(firedWhileWalking);
    EXPECT_GT(glm::length(HunterAt()), 1.f) << "walked towards the chicken";
    EXPECT_FALSE(world->GetInput().HeldJoystick().has_value()) << "stands while the rifle fires";
}

TEST_F(AutoplayTest, SellsTheMeatAtTheButcherThenBuysTheAreaStandingInItsZone) {
    // 40 meat at 5 a point brings 200, enough for the area at 150. With no animals the amounts
    // stay exact.
    Play(0, 40, {.animals = 0});
    Frames(3);
    ASSERT_EQ(bot->CurrentTask(), Task::Sell);
    EXPECT_LT(RunUntil([&] { return Data().Meat() == 0; }, 20.0), 20.0);
    EXPECT_EQ(Data().Money(), 200);
    Frames(1);
    ASSERT_EQ(bot->CurrentTask(), Task::BuyArea);

    EXPECT_LT(RunUntil([&] { return ChickenArea().Activated(); }, 30.0), 30.0);
    Frames(1);  // the bot sees it at the start of the next frame
    EXPECT_EQ(Data().Money(), 50) << "paid the price, the excess came back";
    EXPECT_EQ(bot->AreasOpened(), 1);
    EXPECT_TRUE(Logged("autoplay: minute 0."));
    EXPECT_TRUE(Logged("autoplay: minute ")) << "the milestone carries the simulated minute";
    bool milestone = false;
    // Searched anywhere in the line, since the simulated minute stands before this text.
    for (const engine::LogLine& line : log.Lines())
        milestone = milestone || line.text.find(": area Chicken opened (price 150)") != std::string::npos;
    EXPECT_TRUE(milestone);

    // The closing summary is logged when the world is destroyed. The log belongs to the fixture
    // and can still be read, but `bot` and references into the world are invalid from here on.
    // Checking for warnings afterwards covers the shutdown too.
    world.reset();
    EXPECT_TRUE(
        Logged("autoplay: 1 areas opened, 0 kills, money 50, meat 0, rifle DefaultRifle, 2 of 2 areas open"));
    ExpectNoWarnings();
}

TEST_F(AutoplayTest, BuysAndEquipsABetterRifleByTappingTheShopPanelsButtons) {
    const int price = OpticPrice();
    // Opening the area beforehand removes the cheaper purchase, and the extra 100 should be left
    // over after paying.
    Play(price + 100, 0, {.animals = 0, .chickenOpen = true});
    RifleShop& shop = Get<RifleShop>("RifleShop");
    // Remembers that the panel has been open. The shop starts closed, so waiting only for a closed
    // shop would end before the bot had gone there.
    bool opened = false;
    RunUntil(
        [&] {
            opened = opened || shop.IsInShop();
            return opened && !shop.IsInShop();
        },
        40.0);
    EXPECT_TRUE(opened) << "walked into the shop";
    EXPECT_FALSE(shop.IsInShop()) << "closed the panel when done";
    // Three separate results are checked: the rifle is stored as owned, its index is saved as the
    // current one, and the hunter actually carries it.
    EXPECT_EQ(engine::Preferences::Of(*world).GetInt("OpticRifle", 0), 1);
    EXPECT_EQ(Data().CurrentRifle(), 1);
    EXPECT_EQ(Get<AimingController>("Hunter").CurrentRifle()->Properties()->RifleName(), "OpticRifle");
    EXPECT_EQ(Data().Money(), 100) << "paid the price";
    EXPECT_TRUE(Logged("autoplay: minute "));
    bool bought = false, equipped = false;
    for (const engine::LogLine& line : log.Lines()) {
        bought = bought || line.text.find(": rifle OpticRifle bought (price " + std::to_string(price) +
                                          ")") != std::string::npos;
        equipped = equipped || line.text.find(": rifle OpticRifle equipped") != std::string::npos;
    }
    EXPECT_TRUE(bought);
    EXPECT_TRUE(equipped);

    // Nothing better is affordable: back to hunting, away from the shop.
    Frames(2);
    // Hunting is the fallback task even though this scene has no chickens.
    EXPECT_EQ(bot->CurrentTask(), Task::Hunt);
    ExpectNoWarnings();
}

TEST_F(AutoplayTest, AShopItHasNoUseForIsClosedWithItsButtonAndTheErrandGoesOn) {
    // The meat gives the bot a selling errand, which the rental shop interrupts as soon as the
    // hunter's start triggers it.
    Play(0, 40, {.animals = 0, .rental = true});
    RentalShop& rental = Get<RentalShop>("RentalShop");
    EXPECT_LT(RunUntil([&] { return rental.IsInShop(); }, 2.0), 2.0) << "the hunter starts on its spot";
    EXPECT_LT(RunUntil([&] { return !rental.IsInShop(); }, 3.0), 3.0) << "closed";
    EXPECT_LT(RunUntil([&] { return Data().Meat() == 0; }, 20.0), 20.0) << "sold the meat after all";
    ExpectNoWarnings();
}

TEST_F(AutoplayTest, AWallInTheWayIsWalkedAround) {
    Play(0, 40, {.animals = 0, .obstacle = true});
    // The limit is 30 seconds, against 20 for the same errand without the wall, to leave time for
    // the detour.
    EXPECT_LT(RunUntil([&] { return Data().Meat() == 0; }, 30.0), 30.0) << "never reached the butcher";
}

TEST_F(AutoplayTest, ASeededRunRepeatsExactly) {
    // Plays 40 simulated seconds in a new world and returns the hunter's position after each
    // second together with the final meat. The obstacle is included so that the repeated run
    // covers walking around things as well as hunting.
    const auto run = [&](uint64_t seed) {
        Play(0, 0, {.herd = {4.f, 0.f, 6.f}, .herdRadius = 6.f, .animals = 3, .obstacle = true}, seed);
        std::vector<glm::vec3> trace;
        for (int second = 0; second < 40; ++second) {
            RunFor(1.0);
            trace.push_back(HunterAt());
        }
        return std::make_pair(trace, Data().Meat());
    };
    const auto first = run(5);
    // Makes sure the run contains at least one kill; a hunter that stood still would repeat
    // trivially.
    EXPECT_GT(first.second, 0);
    // Positions are compared without a tolerance, so the smallest difference between the two runs
    // fails the test.
    EXPECT_EQ(run(5), first);
}

/// Main at the origin, Chicken north of it and Goat north-east, with walls between Main and
/// Chicken and between Chicken and Goat.
class AutoplayMapTest : public HuntingFixture {
protected:
    // Boots a world without the bot, loads the three areas and builds the map from them. Chicken
    // is open in both variants; only Goat can be locked.
    void Build(bool goatOpen, bool obstacleAtTheMiddle) {
        Boot();
        engine::PreferenceStore& store = engine::Preferences::Of(*world);
        store.SetInt("Chicken", 1);
        store.SetInt("Goat", goatOpen ? 1 : 0);
        std::string scene = R"(
  {"id": "wallMC", "name": "WallMC", "layer": 10, "position": [0, 0, 15],
   "components": [{"type": "BoxCollider", "size": [30, 2, 0.5], "center": [0, 1, 0]}]},
  {"id": "wallCG", "name": "WallCG", "layer": 10, "position": [15, 0, 30], "rotation": [0, 90, 0],
   "components": [{"type": "BoxCollider", "size": [30, 2, 0.5], "center": [0, 1, 0]}]},
  {"name": "Chunks", "components": [{"type": "ChunkManager", "chunks": ["@main", "@chicken", "@goat"]}]},
  {"id": "main", "name": "Main", "components": [{"type": "Chunk", "_chunkID": "Main",
      "_chunkBorders": [{"_borderChunk": "@chicken", "_borderCollider": "@wallMC"}]}]},
  {"id": "chicken", "name": "Chicken", "position": [0, 0, 30], "components": [{"type": "Chunk",
      "_chunkID": "Chicken", "_chunkBorders": [{"_borderChunk": "@main", "_borderCollider": "@wallMC"},
                                              {"_borderChunk": "@goat", "_borderCollider": "@wallCG"}]}]},
  {"id": "goat", "name": "Goat", "position": [30, 0, 30], "components": [{"type": "Chunk", "_chunkID": "Goat",
      "_chunkBorders": [{"_borderChunk": "@chicken", "_borderCollider": "@wallCG"}]}]})";
        // The shed is 4 wide and 3 deep around z 12, so it covers (0, 0, 12.5), where the route
        // would otherwise approach the middle of the wall.
        if (obstacleAtTheMiddle)
            scene += R"(,
  {"name": "Shed", "layer": 10, "position": [0, 0, 12], "components": [{"type": "BoxCollider", "size": [4, 3, 3]}]})";
        Load(scene);
        // The scene runs before the map is built, so that the chunks have started and the walls
        // between open areas are down.
        Frames(2);
        // The mask selects layer 10 alone, which holds the walls and the shed.
        map.Build(*ChunkManager::Instance(), world->GetSystem<engine::PhysicsWorld>(), 1 << 10);
    }

    // Tied to the world it was built from: Route notices a wall enabled after Build, so a new
    // world needs a new Build.
    AutoplayMap map;
};

TEST_F(AutoplayMapTest, RoutesCrossDroppedWallsSquareToThemAndOnlyThroughOpenAreas) {
    Build(true, false);
    EXPECT_EQ(map.OpenCount(), 3);
    // Areas are numbered in the order of the ChunkManager's list: Main 0, Chicken 1, Goat 2.
    EXPECT_EQ(map.OpenAreaAt({2.f, 0.f, 3.f}), 0);
    EXPECT_EQ(map.OpenAreaAt({31.f, 0.f, 24.f}), 2);
    EXPECT_EQ(map.OpenAreaAt({60.f, 0.f, 0.f}), -1) << "outside every area";
    EXPECT_EQ(map.OpenAreaAt({30.f, 0.f, 0.f}), -1) << "no area there";

    const auto route = map.Route({0.f, 0.f, 0.f}, {30.f, 0.f, 25.f});
    ASSERT_TRUE(route);
    // Each wall adds a point 2.5 before it and one 2.5 behind: 12.5 and 17.5 around the wall at z
    // 15, then the same in x around the wall at x 15. The destination comes last and the start is
    // not included.
    const std::vector<glm::vec3> expected = {
        {0.f, 0.f, 12.5f}, {0.f, 0.f, 17.5f}, {12.5f, 0.f, 30.f}, {17.5f, 0.f, 30.f}, {30.f, 0.f, 25.f}};
    ASSERT_EQ(route->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(glm::distance((*route)[i], expected[i]), 0.f, 1e-3f) << i;

    const auto inside = map.Route({-3.f, 0.f, 2.f}, {5.f, 0.f, -5.f});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->size(), 1u) << "within one area: straight there";
}

TEST_F(AutoplayMapTest, NoRouteThroughAWallStillStandingOrIntoALockedArea) {
    Build(false, false);
    EXPECT_EQ(map.OpenCount(), 2);
    EXPECT_FALSE(map.Route({0.f, 0.f, 0.f}, {30.f, 0.f, 25.f})) << "Goat is locked";

    Build(true, false);
    // The map is deliberately not rebuilt here: the route has to fail because of the wall's
    // present state.
    Get<engine::BoxCollider>("WallCG").SetEnabled(true);
    EXPECT_FALSE(map.Route({0.f, 0.f, 0.f}, {30.f, 0.f, 25.f})) << "its wall is up again";
    EXPECT_TRUE(map.Route({0.f, 0.f, 0.f}, {0.f, 0.f, 25.f}));
}

TEST_F(AutoplayMapTest, ACrossingBlockedAtTheWallsMiddleMovesAlongTheWall) {
    Build(true, true);
    const auto route = map.Route({0.f, 0.f, 0.f}, {0.f, 0.f, 25.f});
    ASSERT_TRUE(route);
    // Two points around the wall, then the destination.
    ASSERT_EQ(route->size(), 3u);
    const glm::vec3 before = (*route)[0];
    EXPECT_NEAR(before.z, 12.5f, 1e-3f);
    // The shed reaches from x -2 to 2, so 3 leaves a clearance of 1. The absolute value accepts a
    // detour to either side.
    EXPECT_GE(std::abs(before.x), 3.f) << "clear of the shed";
    EXPECT_LE(std::abs(before.x), 6.f) << "the nearest free crossing";
    EXPECT_NEAR((*route)[1].x, before.x, 1e-3f) << "square to the wall";
}

}  // namespace
}  // namespace game::test
