/*
 * Plays the purchase of a locked chunk from end to end: a scene is assembled as JSON, the hunter
 * is teleported into a trigger zone, and fixed steps drain money into progress until the chunk
 * opens. Money and progress sit in shared stored data, so tests seed them after booting and before
 * loading, and the scene starts with them. Payment, the coin drop, the delayed hide and the
 * sliding panel are then read back from the components. The guide tests add butchers to the same
 * scene and check which target is pointed out. The last test repeats the purchase with the shipped
 * prefabs.
 */
#include "game/territory/TriggerMoneyZone.h"

#include <cmath>
#include <filesystem>
#include <string>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/territory/Chunk.h"
#include "game/territory/ChunkProgressCounter.h"
#include "game/territory/GuideMarker.h"
#include "tests/game/hunting/HuntingFixture.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

// At this step length 50 steps make a second, so the half second before a hide is 25 steps, and
// Steps(n) inside a paying zone means up to n payments.
constexpr double kStep = 0.02;  // one physics step per frame

// Tests fill this with designated initializers, which C++ requires in declaration order, so
// reordering the fields breaks their calls. With the defaults a chunk costs ten payments of 10.
struct Layout {
    int price = 100;
    int pointsPerStep = 10;
    // When both directions are set the horizontal one wins; with neither set the panel goes to the
    // world origin.
    bool horizontal = true;
    bool vertical = false;
    // False writes null as the zone's chunk, while the counter and the outline stay wired.
    bool withChunk = true;
};

/// Main and the locked Chicken north of it, with a wall between them on each side; the zone on
/// Main's side of the border (8 wide along x, 3 deep) and its counter on the border line; the
/// hunter far away in Main.
std::string ZoneObjects(const Layout& layout) {
    // The result is a bare comma-separated list of objects without brackets or a trailing comma,
    // which lets StartGuide append more. In world terms the zone covers x from -4 to 4 and z from
    // 17 to 20, where the counter stands.
    return HudObjects() + R"(,
  {"id": "wallMain", "name": "WallMain", "components": [{"type": "BoxCollider"}]},
  {"id": "wallChicken", "name": "WallChicken", "components": [{"type": "BoxCollider"}]},
  {"name": "Chunks", "components": [{"type": "ChunkManager", "_moneyPointsPerFrame": )" +
           std::to_string(layout.pointsPerStep) + R"(, "chunks": ["@main", "@chicken"]}]},
  {"id": "main", "name": "Main", "components": [{"type": "Chunk", "_chunkID": "Main",
      "_chunkBorders": [{"_borderChunk": "@chicken", "_borderCollider": "@wallMain"}]}]},
  {"id": "chicken", "name": "Chicken", "active": false, "position": [0, 0, 30], "components": [
    {"type": "Chunk", "_chunkID": "Chicken", "_price": )" +
           std::to_string(layout.price) + R"(, "_counters": ["@counter"],
      "_chunkBorders": [{"_borderChunk": "@main", "_borderCollider": "@wallChicken"}]}]},
  {"id": "zone", "name": "Zone", "layer": 11, "position": [0, 0, 18.5], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 3], "center": [0, 1, 0]},
      {"type": "TriggerMoneyZone", "_chunk": )" +
           (layout.withChunk ? "\"@chicken\"" : "null") +
           R"(, "_outline": "@outline", "_chunkProgress": "@counter"}],
   "children": [{"id": "outline", "name": "Outline"}]},
  {"id": "counter", "name": "Counter", "position": [0, 0, 20], "components": [
      {"type": "ChunkProgressCounter", "_total": "@total", "_progress": "@progress", "_moneyTemplate": "prefab:Coin",
       "_counter": "@board", "_offset": [1, 0, 1], "_horizontalMovement": )" +
           (layout.horizontal ? "true" : "false") + R"(, "_verticalMovement": )" +
           (layout.vertical ? "true" : "false") + R"(,
       "_moneyPoints": ["@middle", "@end"], "min": -3, "max": 3}],
   "children": [
      {"id": "board", "name": "Board", "position": [0, 1.6, 0]},
      {"id": "middle", "name": "Middle", "position": [0, 3.5, 2]},
      {"id": "end", "name": "End", "position": [0, 0.3, 6]},
      {"name": "Labels", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": "total", "name": "Total", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"id": "progress", "name": "Progress", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
  {"id": "hunter", "name": "Hunter", "tag": "Player", "position": [0, 0, 0],
   "components": [{"type": "SphereCollider", "isMoving": true, "radius": 0.4, "center": [0, 0.5, 0]}]}
)";
}

class PurchaseZoneTest : public TerritoryFixture {
protected:
    void SetUp() override {
        TerritoryFixture::SetUp();
        // The counter's "prefab:Coin" template needs this asset, so it has to be in place before a
        // scene loads.
        assets.Write("prefabs/Coin.json", ReadSource("assets/prefabs/Coin.json"));
    }

    // A negative progress leaves the key unset, which differs from storing 0. Money and progress
    // go in before Load, and the closing frame lets the loaded objects start. Loops call this once
    // per case, so a case begins from its own boot and its own scene.
    void Start(int money, const Layout& layout = {}, int progress = -1) {
        Boot();
        Data().SetMoney(money);
        if (progress >= 0) Store().SetInt("Chicken_progress", progress);
        Load(ZoneObjects(layout));
        Frames(1, kStep);
    }
    /// Puts the hunter in the zone; the enter notice comes with the next step.
    void Enter(float x = 0.f) {
        // The position is set directly with no walk in between, so x has to stay within the zone's
        // half width of 4 for the hunter to land inside.
        Named("Hunter").GetTransform().SetPosition({x, 0.f, 18.5f});
        Frames(1, kStep);
    }
    // Moves the hunter to z = 5, well short of the zone's near edge at z = 17, and runs the one
    // step in which the exit is noticed.
    void Leave() {
        Named("Hunter").GetTransform().SetPosition({0.f, 0.f, 5.f});
        Frames(1, kStep);
    }
    void Steps(int count) { Frames(count, kStep); }

    Chunk& Chicken() { return Get<Chunk>("Chicken"); }
    ChunkProgressCounter& Counter() { return Get<ChunkProgressCounter>("Counter"); }
    std::string ProgressText() { return Get<engine::Text>("Progress").GetText(); }
    // Counts pool objects that are switched on. A resting coin is inactive, so this number and
    // FreeCoins() should add up to the pool size.
    int FlyingCoins() {
        int flying = 0;
        for (const auto& coin : Counter().MoneyList())
            if (coin->ActiveSelf()) ++flying;
        return flying;
    }
};

// The first half loads a live zone with 350 of 1,200 already paid. The second half covers the two
// ways a zone has nothing to sell: its chunk is stored as open, or it has no chunk.
TEST_F(PurchaseZoneTest, StartShowsThePriceAndStoredProgressOrSwitchesAnInertZoneOff) {
    Start(0, {.price = 1200}, 350);
    RunFor(0.2, kStep);
    EXPECT_EQ(Get<engine::Text>("Total").GetText(), "1,200");
    EXPECT_EQ(ProgressText(), "350");
    EXPECT_TRUE(Get<engine::BoxCollider>("Zone").Enabled());
    EXPECT_TRUE(Named("Outline").ActiveSelf());
    // The whole pool exists before anyone enters, and all eight coins are free.
    EXPECT_EQ(Counter().MoneyList().size(), 8u);
    EXPECT_EQ(Counter().FreeCoins(), 8);
    EXPECT_EQ(FlyingCoins(), 0);

    // Boots by hand instead of through Start, because the "Chicken" key must be stored before the
    // scene loads. The flag drives both cases: true keeps the chunk and marks it open, false
    // leaves the zone without one.
    for (const bool activated : {true, false}) {
        SCOPED_TRACE(activated ? "chunk already open" : "no chunk");
        Boot();
        if (activated) Store().SetInt("Chicken", 1);
        Load(ZoneObjects({.withChunk = activated}));
        Frames(1, kStep);
        EXPECT_FALSE(Get<engine::BoxCollider>("Zone").Enabled());
        EXPECT_FALSE(Named("Outline").ActiveSelf());
        Enter();
        Steps(10);
        EXPECT_FALSE(Counter().IsEnabled());
    }
}

TEST_F(PurchaseZoneTest, EachStepPaysUntilTheMoneyRunsOutAndThenTheCoinsStop) {
    Start(25);
    Enter();
    EXPECT_EQ(Data().Money(), 25) << "the entering step pays nothing";
    // Pairs of money left and progress made. With 25 to spend at 10 a step, the third payment
    // takes only the remaining 5, giving 10, 20, 25, and the fourth step changes nothing.
    const std::pair<int, int> afterEachStep[] = {{15, 10}, {5, 20}, {0, 25}, {0, 25}};
    for (const auto& [money, progress] : afterEachStep) {
        Steps(1);
        EXPECT_EQ(Data().Money(), money);
        EXPECT_EQ(Chicken().MoneyProgress(), progress);
    }
    EXPECT_FALSE(Chicken().Activated());
    // Runs past the appear move of about a second, after which coins would otherwise start to
    // drop.
    RunFor(1.2, kStep);
    EXPECT_EQ(ProgressText(), "25");
    EXPECT_FALSE(Counter().IsEnabled()) << "out of money: the drop stops";
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_TRUE(Named("Counter").ActiveSelf()) << "the counter stays shown while the hunter stands there";
}

// Zero and negative money look alike on screen but differ inside: with 0 the drop ends up switched
// off, with -5 the counter stays enabled and still releases no coin.
TEST_F(PurchaseZoneTest, EnteringWithoutMoneyShowsTheCounterButDropsNoCoins) {
    for (const int money : {0, -5}) {
        SCOPED_TRACE(money);
        Start(money);
        Enter();
        RunFor(2.0, kStep);
        EXPECT_EQ(FlyingCoins(), 0);
        EXPECT_EQ(Counter().FreeCoins(), 8);
        EXPECT_EQ(Data().Money(), money);
        // Nothing was paid, so the progress key is not even created with a zero.
        EXPECT_FALSE(Store().HasKey("Chicken_progress"));
        // Without money each step stops the drop; a stored debt makes the zone ignore the hunter.
        EXPECT_EQ(Counter().IsEnabled(), money < 0);
    }
}

TEST_F(PurchaseZoneTest, CoinsDropFromAboveTheHunterIntoTheChunkFromAPoolOfEight) {
    // The price is far out of reach here: at 10 a step it takes 9,000 steps, or 180 s, so neither
    // the finish nor an empty purse can end the drop during the test.
    Start(100000, {.price = 90000});
    Enter(1.f);
    RunFor(0.9, kStep);
    EXPECT_EQ(FlyingCoins(), 0) << "coins wait for the appear move";
    // Steps one at a time to catch the first coin in the step it appears. The limit of 20 steps
    // makes a drop that never starts fail the assertions below instead of looping forever.
    for (int i = 0; i < 20 && FlyingCoins() == 0; ++i)
        Steps(1);
    ASSERT_TRUE(Counter().IsEnabled());
    ASSERT_EQ(FlyingCoins(), 1);
    engine::GameObject* first = nullptr;
    // Exactly one coin is active at this point, as asserted above, so the search ends with a
    // non-null pointer.
    for (const auto& coin : Counter().MoneyList())
        if (coin->ActiveSelf()) first = coin.Get();
    const glm::vec3 start = first->GetTransform().Position();
    EXPECT_NEAR(start.x, 1.f, 0.3f);
    EXPECT_NEAR(start.y, 3.f, 0.3f) << "above the hunter";

    // The peak follows from flight time over interval: 0.5 s / 0.1 s gives about 5 coins in the
    // air, with one either way allowed for where the steps fall.
    int most = 0;
    // A hundred steps last 2 s, enough for about 20 launches from eight coins, so coins must
    // return to the pool and fly again.
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        most = std::max(most, FlyingCoins());
        // Holds after every step: a coin is either in flight or free, never both and never lost.
        EXPECT_EQ(FlyingCoins() + Counter().FreeCoins(), 8);
    }
    EXPECT_GE(most, 4);
    EXPECT_LE(most, 6) << "one coin every 0.1 s, each flying 0.5 s";
}

TEST_F(PurchaseZoneTest, LeavingMidPaymentStopsPayingAndHidesTheCounterHalfASecondLater) {
    Start(10000, {.price = 5000});
    Enter();
    Steps(5);
    // Entering pays nothing, so five further steps of 10 make exactly 50.
    EXPECT_EQ(Chicken().MoneyProgress(), 50);
    RunFor(1.1, kStep);  // coins dropping
    // Taken before Leave, which itself runs a step. The equality checked afterwards therefore also
    // shows that the leaving step pays nothing.
    const int paid = Chicken().MoneyProgress();
    ASSERT_GT(FlyingCoins(), 0);
    Leave();
    // Ten steps plus the leaving one make 0.22 s, inside the half second before the hide. The 0.4
    // s run further down brings it to 0.62 s, past it.
    Steps(10);
    EXPECT_EQ(Chicken().MoneyProgress(), paid);
    EXPECT_EQ(Data().Money(), 10000 - paid);
    EXPECT_GT(FlyingCoins(), 0) << "the hide waits half a second";
    RunFor(0.4, kStep);
    EXPECT_FALSE(Counter().IsEnabled());
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(Counter().FreeCoins(), 8);
    // Much longer than a coin's 0.5 s flight. If a stopped coin still finished its flight and was
    // returned again, the free count would climb above 8.
    RunFor(2.0, kStep);
    EXPECT_EQ(Counter().FreeCoins(), 8) << "coins stopped in flight never come back twice";

    Enter();
    // The entering step is free, so three steps add 30 to what was paid on the first visit.
    Steps(3);
    EXPECT_EQ(Chicken().MoneyProgress(), paid + 30) << "paying goes on from the stored progress";
}

TEST_F(PurchaseZoneTest, BrushingTheZoneStopsEverythingTheEntryStartedWhateverTheTiming) {
    // Leaving before, around and after the hide's half second, and just before the appear move ends.
    for (double stay : {0.0, 0.2, 0.45, 0.5, 0.6, 0.98}) {
        Start(100000, {.price = 90000});
        Enter();
        RunFor(stay, kStep);
        Leave();
        // Read after the leaving step has run, so whatever was paid during the stay is already
        // taken off and the amount must not move again.
        const int money = Data().Money();
        // Three seconds outlast the appear move, the hide delay and a coin's flight together, so
        // anything left running from the entry would show up by now.
        RunFor(3.0, kStep);
        EXPECT_FALSE(Counter().IsEnabled()) << stay;
        EXPECT_EQ(FlyingCoins(), 0) << stay;
        EXPECT_EQ(Counter().FreeCoins(), 8) << stay;
        EXPECT_EQ(Data().Money(), money) << stay;
    }
}

// Coming back does not cancel the hide set off by leaving. That hide still fires and stops the
// drop, and coins return only when the second entry's own appear move is over.
TEST_F(PurchaseZoneTest, ReenteringBeforeTheHideStopsTheCoinsUntilTheNewAppearMoveEnds) {
    Start(100000, {.price = 90000});
    Enter();
    RunFor(1.5, kStep);
    ASSERT_GT(FlyingCoins(), 0);
    Leave();
    RunFor(0.2, kStep);
    // About 0.2 s after leaving. The 0.4 s that follow carry the clock past the old hide at 0.5 s
    // but not to the end of the new appear move, about 1 s after this entry.
    Enter();
    RunFor(0.4, kStep);  // the pending hide has fired
    EXPECT_FALSE(Counter().IsEnabled());
    EXPECT_EQ(FlyingCoins(), 0);
    RunFor(0.7, kStep);  // the appear move of the new entry ends
    EXPECT_TRUE(Counter().IsEnabled());
    // With a coin due every 0.1 s, this is time enough for some to be in the air.
    RunFor(0.3, kStep);
    EXPECT_GT(FlyingCoins(), 0);
}

TEST_F(PurchaseZoneTest, PayingThePriceOpensTheChunkOnTheNextStepAndReturnsTheExcess) {
    // The price is no multiple of the payment on purpose: 66 steps pay 1,980 and the 67th reaches
    // 2,010, which is 10 too much.
    Start(5000, {.price = 2000, .pointsPerStep = 30});
    Enter();
    // The last payment is not trimmed to the price. After step 67 the money is 5,000 - 2,010 =
    // 2,990, and the finishing step gives 10 back to make 3,000.
    for (int step = 1; step <= 67; ++step) {
        Steps(1);
        ASSERT_EQ(Chicken().MoneyProgress(), 30 * step);
        ASSERT_EQ(Data().Money(), 5000 - 30 * step);
    }
    EXPECT_FALSE(Chicken().Activated()) << "the finish comes on the next step";
    Steps(1);
    EXPECT_TRUE(Chicken().Activated());
    EXPECT_EQ(Store().GetInt("Chicken"), 1);
    EXPECT_EQ(Data().Money(), 3000) << "the 10 paid beyond the price come back";
    // The two sides of the border fall at different times: the opened chunk's own wall at the
    // finish, its neighbour's about a second later, checked further down.
    EXPECT_FALSE(Get<engine::BoxCollider>("WallChicken").Enabled());
    EXPECT_TRUE(Get<engine::BoxCollider>("WallMain").Enabled()) << "drops when the chunk has grown in";

    RunFor(1.1, kStep);
    EXPECT_EQ(Data().Money(), 3000) << "returned once, nothing paid after the finish";
    // The refund goes to the money alone; the recorded progress keeps the full 67 × 30.
    EXPECT_EQ(Chicken().MoneyProgress(), 2010);
    EXPECT_EQ(ProgressText(), "1,980") << "the step that reached the price left the label alone";
    EXPECT_FALSE(Counter().IsEnabled());
    EXPECT_EQ(FlyingCoins(), 0);
    // Outline and counter end by shrinking to scale zero, so a test for being hidden has to look
    // at the scale and not at the active flag.
    EXPECT_EQ(Named("Outline").GetTransform().LocalScale(), glm::vec3(0.f));
    EXPECT_EQ(Named("Counter").GetTransform().LocalScale(), glm::vec3(0.f));
    EXPECT_FALSE(Get<engine::BoxCollider>("WallMain").Enabled());
    EXPECT_TRUE(Get<engine::BoxCollider>("Zone").Enabled()) << "the zone stays on, doing nothing";
    // A second visit to a finished zone must neither pay nor restart the drop, although its
    // collider still reports the hunter.
    Leave();
    Enter();
    RunFor(1.5, kStep);
    EXPECT_FALSE(Counter().IsEnabled());
    // The counter's scale is zero by now, and turning a world position into one local to it would
    // divide by that scale. The check catches an infinity or NaN getting into the panel's place.
    const glm::vec3 board = Counter().GetTransform().Find("Board")->LocalPosition();
    EXPECT_TRUE(std::isfinite(board.x) && std::isfinite(board.y) && std::isfinite(board.z))
        << "the shrunk counter's panel keeps a real place";
}

TEST_F(PurchaseZoneTest, ThePanelStaysInFrontOfTheHunterWithinItsBounds) {
    struct Case {
        bool horizontal, vertical;
        glm::vec3 hunter, panel;
    };
    // The bounds -3 and 3 are world coordinates, not distances from the counter at z = 20. For a
    // hunter at x = 10 the offset gives 11, held at 3; at z = -8 it gives -7, held at -3. The axis
    // that does not slide keeps the counter's own value.
    const Case cases[] = {
        {true, false, {1.f, 0.f, 18.f}, {2.f, 1.6f, 20.f}},   // x + offset
        {true, false, {10.f, 0.f, 18.f}, {3.f, 1.6f, 20.f}},  // held at max
        {true, true, {-9.f, 0.f, 18.f}, {-3.f, 1.6f, 20.f}},  // horizontal wins
        {false, true, {5.f, 0.f, 1.5f}, {0.f, 1.6f, 2.5f}},   // z + offset
        {false, true, {5.f, 0.f, -8.f}, {0.f, 1.6f, -3.f}},   // held at min
        {false, false, {1.f, 0.f, 18.f}, {0.f, 0.f, 0.f}},    // neither: the world origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.horizontal << c.vertical << " hunter " << c.hunter.x << ", " << c.hunter.z);
        Start(0, {.horizontal = c.horizontal, .vertical = c.vertical});
        // The entry comes first and the hunter is then moved to the case's spot, often outside the
        // zone. Two frames are only 0.04 s, so the hide that leaving sets off is not yet due.
        Enter();
        Named("Hunter").GetTransform().SetPosition(c.hunter);
        Frames(2, kStep);
        const glm::vec3 panel = Named("Board").GetTransform().Position();
        EXPECT_NEAR(panel.x, c.panel.x, 1e-4f);
        EXPECT_NEAR(panel.y, c.panel.y, 1e-4f);
        EXPECT_NEAR(panel.z, c.panel.z, 1e-4f);
    }
}

TEST_F(PurchaseZoneTest, ProgressPaidIntoALockedChunkSurvivesARestart) {
    const std::filesystem::path save = assets.Root() / "save";
    // Builds a new world over the same save directory, standing in for a restart of the game. The
    // old world is destroyed first, and the preferences are opened before the managers are
    // created, so these start with the saved values at hand.
    const auto boot = [&] {
        world.reset();
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        world = std::make_unique<engine::World>(options);
        app::InstallStandardSystems(*world, {});
        // Inside a lambda a failed ASSERT returns from the lambda only; the test body carries on.
        ASSERT_TRUE(engine::Preferences::Of(*world).Open(save));
        world->CreateObject("JsonManager")->AddComponent<framework::JsonManager>();
        world->CreateObject("DataManager")->AddComponent<framework::DataManager>();
    };
    boot();
    Data().SetMoney(200);
    Load(ZoneObjects({.price = 150}));
    Frames(1, kStep);
    Enter();
    // Seven payments of 10 leave 130 of the 200.
    Steps(7);
    EXPECT_EQ(Chicken().MoneyProgress(), 70);

    boot();
    Load(ZoneObjects({.price = 150}));
    Frames(1, kStep);
    // No money is set after the second boot, so the 130 can only have come from the save.
    EXPECT_EQ(Data().Money(), 130);
    EXPECT_FALSE(Chicken().Activated());
    RunFor(0.2, kStep);
    EXPECT_EQ(ProgressText(), "70");
    Enter();
    // Eight payments take 70 to exactly 150. The extra step below is the finish, which has no
    // excess to return, so 130 - 80 = 50 remains.
    Steps(8);
    EXPECT_EQ(Chicken().MoneyProgress(), 150);
    Steps(1);
    EXPECT_TRUE(Chicken().Activated());
    EXPECT_EQ(Data().Money(), 50);
}

/// A zone and its counter as the game scene places them, with the game's hunter, pictures and
/// fonts: north of Main, the counter's panel sliding along the border between x = 1 and 7.
class GuideMarkerTest : public PurchaseZoneTest {
protected:
    /// The zone's scene with two butchers, a near one east of the hunter and a far one west,
    /// and the guide; `saved` keys are stored first, as an earlier run would have left them.
    void StartGuide(int money, int meat, std::initializer_list<const char*> saved = {}) {
        // Both butchers name this resource, so it is written before the scene that refers to it
        // loads.
        assets.Resource("Exchange", R"({"type": "ExchangeProperties", "_moneyForOneMeatPoint": 2})");
        Boot();
        // The value 1 marks a lead as already finished. It has to be stored before Load for the
        // guide to start with it.
        for (const char* key : saved)
            Store().SetInt(key, 1);
        Data().SetMoney(money);
        Data().SetMeat(meat);
        Load(ZoneObjects({}) + R"(,
          {"name": "Near Butcher", "position": [10, 0, 5], "components": [{"type": "ButcherShop",
            "_meatExchangeProps": "Exchange", "_moneyTemplate": "prefab:Coin", "_meatTemplate": "prefab:Coin"}]},
          {"name": "Far Butcher", "position": [-30, 0, 5], "components": [{"type": "ButcherShop",
            "_meatExchangeProps": "Exchange", "_moneyTemplate": "prefab:Coin", "_meatTemplate": "prefab:Coin"}]},
          {"name": "Guide", "components": [{"type": "GuideMarker", "_arrow": "@arrow", "_pin": "@pin"}],
           "children": [{"id": "arrow", "name": "Arrow"}, {"id": "pin", "name": "Pin"}]})");
        Frames(1, kStep);
    }
    GuideMarker& Guide() { return Get<GuideMarker>("Guide"); }
    bool Shown(const char* part) { return Named(part).ActiveSelf(); }
};

// Follows a new player through both leads by changing only the stored data: the guide reacts to
// meat, money and progress on the next frame, without a butcher or the zone taking part.
TEST_F(GuideMarkerTest, LeadsToTheNearestButcherWithMeatThenToAnAreaThePlayerCanPay) {
    StartGuide(0, 0);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::None);
    EXPECT_FALSE(Shown("Arrow"));
    EXPECT_FALSE(Shown("Pin"));

    Data().SetMeat(12);
    Frames(1, kStep);
    ASSERT_EQ(Guide().Current(), GuideMarker::Lead::Butcher);
    // From the origin the near butcher is about 11 away and the far one about 30.
    EXPECT_EQ(Guide().Destination(), glm::vec3(10.f, 0.f, 5.f));
    ASSERT_TRUE(Shown("Arrow"));
    EXPECT_TRUE(Shown("Pin"));
    const glm::vec3 arrow = Named("Arrow").GetTransform().Position();
    // The hunter stands at the origin, so the arrow's position is also its offset from him. The
    // ratio below matches the way to (10, 0, 5): 5 / 10 = 0.5.
    EXPECT_NEAR(glm::length(arrow), 1.6f, 1e-4f) << "beside the hunter, on the way";
    EXPECT_NEAR(arrow.z / arrow.x, 0.5f, 1e-4f);

    // Money that pays for the area does not lead away from meat not yet sold.
    Data().SetMoney(100);
    Frames(1, kStep);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::Butcher);
    // The sale: all the meat at once. From then on meat leads nowhere, this run or the next.
    Data().SetMeat(0);
    Frames(1, kStep);
    EXPECT_EQ(Store().GetInt(GuideMarker::SoldKey), 1);
    ASSERT_EQ(Guide().Current(), GuideMarker::Lead::Area);
    EXPECT_EQ(Guide().Destination(), glm::vec3(0.f, 0.f, 18.5f));
    Data().SetMeat(12);
    Data().SetMoney(99);
    Frames(1, kStep);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::None) << "99 does not pay for 100";
    EXPECT_FALSE(Shown("Pin"));

    // Paid in part earlier: what is left of the price is what counts.
    Store().SetInt("Chicken_progress", 50);
    Data().SetMoney(60);
    Frames(1, kStep);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::Area);
    // Near the zone the arrow has nothing left to show; the pin stays.
    Named("Hunter").GetTransform().SetPosition({0.f, 0.f, 17.f});
    Frames(1, kStep);
    EXPECT_FALSE(Shown("Arrow"));
    EXPECT_TRUE(Shown("Pin"));
}

TEST_F(GuideMarkerTest, AnAreaBoughtEndsTheAreaLeadForGoodAndSavedLeadsNeverStart) {
    StartGuide(100, 0);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::Area);
    Store().SetInt("Chicken", 1);  // opened, as its purchase stores it
    Frames(1, kStep);
    EXPECT_EQ(Store().GetInt(GuideMarker::AreaKey), 1);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::None);

    // Money for the area and meat for the butcher are both there, so without the two stored keys a
    // lead would show.
    StartGuide(100, 30, {GuideMarker::SoldKey, GuideMarker::AreaKey});
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::None);
    EXPECT_FALSE(Shown("Arrow"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(GuideMarkerTest, TheButcherLeadComesBackWhenMeatIsCarriedUnsoldForAWhile) {
    // Sold before: meat leads nowhere at first, but carried unsold for 20 s it leads again.
    StartGuide(0, 12, {GuideMarker::SoldKey});
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::None);
    // Stops a second short of the 20 s wait; the 1.5 s added next make 20.5 and cross it.
    RunFor(19.0, kStep);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::None);
    RunFor(1.5, kStep);
    ASSERT_EQ(Guide().Current(), GuideMarker::Lead::Butcher);
    EXPECT_EQ(Guide().Destination(), glm::vec3(10.f, 0.f, 5.f));
    EXPECT_TRUE(Shown("Pin"));
    // The next sale ends it, and the wait starts over with the next meat.
    Data().SetMeat(0);
    Frames(1, kStep);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::None);
    Data().SetMeat(3);
    // Half the wait. Had the clock kept its earlier 20.5 s, the lead would be back at once.
    RunFor(10.0, kStep);
    EXPECT_EQ(Guide().Current(), GuideMarker::Lead::None);
}

// Uses the shipped zone and counter prefabs with the full hunter scene, so wiring, sizes and
// pictures kept in the assets are checked as well as the code.
class PurchaseZonePrefabTest : public HuntingFixture {
protected:
    void SetUp() override {
        HuntingFixture::SetUp();
        assets.CopyShipped({"sprites", "fonts"});
    }
    static std::string Scene() {
        // The overrides tie the prefabs to this scene's chunk and counter. The counter is a child
        // of the zone, which puts it at z = 13 + 1.75 = 14.75, just before the wall at 15, while
        // its bounds 1 and 7 are world x, three to either side of the zone.
        return Hud() + "," + MainCamera() + "," + HunterScene() + R"(,
  {"id": "wallMain", "name": "WallMain", "components": [{"type": "BoxCollider", "size": [30, 2, 0.5]}],
   "position": [0, 0, 15]},
  {"name": "Chunks", "components": [{"type": "ChunkManager", "chunks": ["@main", "@chicken"]}]},
  {"id": "main", "name": "Main", "components": [{"type": "Chunk", "_chunkID": "Main",
      "_chunkBorders": [{"_borderChunk": "@chicken", "_borderCollider": "@wallMain"}]}]},
  {"id": "chicken", "name": "Chicken", "active": false, "position": [0, 0, 30], "components": [
    {"type": "Chunk", "_chunkID": "Chicken", "_price": 2000, "_icon": "ChunkChicken",
     "_counters": ["@counterChicken"]}]},
  {"prefab": "PurchaseZone", "id": "zoneChicken", "position": [4, 0, 13],
   "overrides": {"TriggerMoneyZone": {"_chunk": "@chicken", "_chunkProgress": "@counterChicken"}},
   "children": [{"prefab": "ProgressCounter", "id": "counterChicken", "position": [0, 0, 1.75],
                 "overrides": {"ChunkProgressCounter": {"min": 1, "max": 7}}}]})";
    }
    ChunkProgressCounter& Counter() { return Get<ChunkProgressCounter>("ProgressCounter"); }
};

TEST_F(PurchaseZonePrefabTest, TheHunterBuysTheChunkThroughTheZoneAndItsCounterShowsTheWay) {
    Boot();
    Data().SetMoney(3000);
    Load(Scene());
    RunFor(0.3);
    EXPECT_EQ(Get<engine::Text>("Total").GetText(), "2,000");
    EXPECT_EQ(Get<engine::Text>("Progress").GetText(), "0");
    ASSERT_TRUE(Get<engine::Image>("Icon").GetSprite());
    EXPECT_EQ(Get<engine::Image>("Icon").GetSprite(),
              world->GetResources().Load<engine::Sprite>("ChunkChicken"));
    EXPECT_EQ(Counter().Follower(), &Named("Hunter").GetTransform())
        << "the hunter is followed from the start";
    EXPECT_NEAR(Named("Board").GetTransform().Position().x, 1.f, 1e-4f)
        << "held at the zone's end nearest him";

    // The counter's labels stand over the board on the screen, held inside it (a margin from
    // each edge, below the HUD's band at the top) when the board is near or past an edge, and
    // fold away behind the camera.
    const auto onScreen = [&] {
        // Worked out afresh on each call, so the same check serves after the camera has moved.
        const glm::vec3 board =
            engine::Camera::Main(*world)->WorldToScreenPoint(Named("Board").GetTransform().Position());
        const engine::UiLayout layout = Get<engine::RectTransform>("Counter UI").Layout();
        // Sizes in the layout are canvas units; multiplying by the canvas scale gives window
        // pixels, the unit of the projected board position.
        const glm::vec2 half = layout.rect.size * 0.5f * layout.canvasScale;
        const float margin = 16.f * layout.canvasScale;
        // Window y grows downwards, so the lower limit on y is the one that keeps the labels clear
        // of the band at the top. Half the size is added because the centre is what gets clamped.
        const glm::vec2 lowest{margin + half.x, 380.f * layout.canvasScale + half.y};
        const glm::vec2 highest = world->GetScreen().Size() - glm::vec2(margin) - half;
        const glm::vec2 expected = glm::clamp(glm::vec2(board.x, board.y), lowest, highest);
        const glm::vec2 centre = layout.ToWindow({0.f, 0.f});
        EXPECT_NEAR(centre.x, expected.x, 0.5f);
        EXPECT_NEAR(centre.y, expected.y, 0.5f);
    };
    onScreen();
    EXPECT_EQ(Named("Counter UI").GetTransform().LocalScale(), glm::vec3(1.f));
    engine::Transform& camera = Named("Main Camera").GetTransform();
    // Far beyond the border, so the board is behind the camera. The labels fold by going to scale
    // zero and must return to full scale once the board is in front again.
    camera.SetPosition({0.f, 11.f, 30.f});
    Frames(1);
    EXPECT_EQ(Named("Counter UI").GetTransform().LocalScale(), glm::vec3(0.f));
    camera.SetPosition({4.f, 11.f, 4.f});
    Frames(1);
    onScreen();
    EXPECT_EQ(Named("Counter UI").GetTransform().LocalScale(), glm::vec3(1.f));

    // In the middle of the zone's depth and within the panel's bounds, so the board lines up with
    // his x and is not held at an end.
    Named("Hunter").GetTransform().SetPosition({5.f, 0.f, 13.f});
    RunFor(1.5);
    EXPECT_NEAR(Named("Board").GetTransform().Position().x, 5.f, 1e-4f);
    EXPECT_GT(Get<Chunk>("Chicken").MoneyProgress(), 0);
    int flying = 0;
    for (const auto& coin : Counter().MoneyList())
        flying += coin->ActiveSelf() ? 1 : 0;
    EXPECT_GT(flying, 0);

    RunFor(4.0);
    EXPECT_TRUE(Get<Chunk>("Chicken").Activated());
    EXPECT_TRUE(Named("Chicken").ActiveSelf());
    // Whatever the last payment overshoots comes back, so exactly the price of 2,000 is gone from
    // 3,000.
    EXPECT_EQ(Data().Money(), 1000);
    RunFor(1.2);
    EXPECT_FALSE(Get<engine::BoxCollider>("WallMain").Enabled());
    EXPECT_EQ(Named("Outline").GetTransform().LocalScale(), glm::vec3(0.f));
    EXPECT_NEAR(Named("Counter UI").GetTransform().LocalScale().x, 0.f, 1e-4f)
        << "the labels shrink with the counter";
    // Any logged line fails the test, whatever its level, so the prefabs have to load and run
    // without a message.
    for (const auto& line : log.Lines())
        ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace game::test
