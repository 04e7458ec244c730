/*
 * Checks the sale at the butcher's shop: what entering its volume does to the stored meat and
 * money, and what the animation after it shows. Start writes the exchange rate and templates,
 * boots a world, stores the amounts and loads a HUD, a shop and a hunter; the tests then run
 * frames and read the store, the counters, the shop's pools and the HUD's labels. The stored
 * amounts change at entry, while the flying objects, labels and rolling counter follow over
 * several seconds. Timing tests repeat the sale at several frame lengths, since durations must not
 * depend on them.
 */
#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Text.h"
#include "game/territory/ButcherRateLabel.h"
#include "game/territory/ButcherShop.h"
#include "game/territory/MoneyFeedbackUI.h"
#include "game/territory/UIManager.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

// With this coarse step 30 frames make one second, which keeps the tests of long animations short.
constexpr double kSlowFrame = 1.0 / 30.0;

// Start may be called more than once in a test. Each call boots a new world, so the shop it
// returned before is gone.
class ButcherTest : public TerritoryFixture {
protected:
    /// The HUD, a shop at z = 10 with its volume and the hunter outside it, after one frame;
    /// with `enter`, the hunter then steps into the volume for one more frame.
    ButcherShop& Start(int meat, int money, int rate, bool enter = false, double frame = kSlowFrame) {
        // The rate becomes part of the record's text, so it has to be written before the scene
        // load that makes the shop refer to it.
        assets.Resource("Exchange", R"({"type": "ExchangeProperties", "_moneyForOneMeatPoint": )" +
                                        std::to_string(rate) + "}");
        assets.Prefab("Coin", R"({"components": [{"type": "MeshRenderer", "_mesh": "Cylinder"}]})");
        assets.Prefab("Steak", R"({"components": [{"type": "MeshRenderer", "_mesh": "Box"}]})");
        Boot();
        // Stored before the load, so the shop and the HUD find these amounts when they start.
        Data().SetMeat(meat);
        Data().SetMoney(money);
        Load(HudObjects() + R"(,
  {"name": "Shop", "position": [0, 0, 10], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "ButcherShop", "_meatExchangeProps": "Exchange", "_moneyTemplate": "prefab:Coin",
     "_meatTemplate": "prefab:Steak", "_lastPoint": "@counter"}],
   "children": [{"id": "counter", "name": "Counter", "position": [0, 1, 2]}]},
  {"name": "Hunter", "components": [{"type": "CharacterController"}]},
  {"name": "Stranger", "position": [30, 0, 0], "components": [{"type": "BoxCollider"}]})");
        Frames(1, frame);
        if (enter) {
            // The hunter starts at the origin, outside a volume 4 units deep around z = 10.
            // Placing it at the centre lets the next frame report the entry through physics, as
            // walking in would.
            Named("Hunter").GetTransform().SetPosition({0.f, 0.f, 10.f});
            Frames(1, frame);
        }
        return Get<ButcherShop>("Shop");
    }
    // The HUD's pool holds 16 labels, so those not free are on screen.
    int LabelsInFlight() { return 16 - UIManager::Instance()->FreeMoneyLabels(); }
    std::string MoneyText() { return Get<engine::Text>("MoneyCounter").GetText(); }
};

TEST_F(ButcherTest, PoolsAreBuiltInactiveAtZeroScale) {
    ButcherShop& shop = Start(0, 0, 10);
    ASSERT_EQ(shop.MoneyObjects().size(), 4u);
    ASSERT_EQ(shop.MeatObjects().size(), 4u);
    // Pointers to the two pools let one loop check both without copying them.
    for (const auto* pool : {&shop.MoneyObjects(), &shop.MeatObjects()})
        for (const auto& object : *pool) {
            EXPECT_FALSE(object->ActiveSelf());
            EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(0.f));
            EXPECT_EQ(object->GetTransform().Parent(), &Named("Shop").GetTransform());
        }
}

TEST_F(ButcherTest, WalkingInSellsAllMeatAtOnce) {
    ButcherShop& shop = Start(12, 30, 5);
    engine::CharacterController& hunter = Get<engine::CharacterController>("Hunter");
    // At most 60 steps of 0.25 cover 15 units, more than the way to the volume. The loop stops at
    // the first frame that finds the meat sold, so the checks below see the state right after the
    // entry.
    for (int i = 0; i < 60 && Data().Meat() > 0; ++i) {
        hunter.Move({0.f, 0.f, 0.25f});
        Frames(1, kSlowFrame);
    }
    EXPECT_EQ(Data().Meat(), 0);
    EXPECT_EQ(Data().Money(), 30 + 12 * 5) << "stored at the moment of entry";
    EXPECT_EQ(shop.Follower(), &Named("Hunter").GetTransform());
    EXPECT_EQ(shop.MeatCollected(), 12.f);
    // Leaves time for the meat counter's roll to end, as the store is emptied before the text gets
    // there.
    RunFor(1.1, kSlowFrame);
    EXPECT_EQ(Get<engine::Text>("MeatCounter").GetText(), "0");
}

// A sale near the 32-bit limit stays at the limit instead of wrapping to a large debt, and money
// stored below zero counts as none.
TEST_F(ButcherTest, ASaleNeverWrapsTheStoredMoney) {
    // Ten meat at rate 5 earn 50. The first case would pass the limit by 30 and must stop at it;
    // in the second -500 counts as 0, so 50 remain.
    const std::pair<int, int> cases[] = {
        {std::numeric_limits<int>::max() - 20, std::numeric_limits<int>::max()}, {-500, 50}};
    for (const auto& [money, after] : cases) {
        SCOPED_TRACE(money);
        Start(10, money, 5, true);
        EXPECT_EQ(Data().Money(), after);
        EXPECT_EQ(Data().Meat(), 0);
    }
}

TEST_F(ButcherTest, ARateBelowZeroEarnsNothingAndItsLabelsSayNothing) {
    // Multiplied as it stands, the rate would take 15 from the 40 stored. The meat is still used
    // up.
    Start(3, 40, -5, true);
    EXPECT_EQ(Data().Money(), 40);
    EXPECT_EQ(Data().Meat(), 0);
    // Six seconds outlast the five-second animation, so its labels have all been shown by then.
    RunFor(6.0, kSlowFrame);
    int labels = 0;
    for (const auto& label : UIManager::Instance()->MoneyLabels()) {
        const std::string text = label->Text()->GetText();
        // A label that was never shown has no text and is skipped. The count afterwards makes sure
        // the loop did check some.
        if (text.empty()) continue;
        ++labels;
        EXPECT_EQ(text, "+0");
    }
    EXPECT_GT(labels, 0);
}

TEST_F(ButcherTest, OneMeatPointGivesOneLabelAtTheEndOfTheAnimation) {
    ButcherShop& shop = Start(1, 0, 10, true);
    EXPECT_EQ(Data().Money(), 10);
    EXPECT_EQ(Data().Meat(), 0);
    int labels = 0;
    // 900 frames are 30 seconds, far beyond the animation, so a late second label would be
    // noticed.
    for (int frame = 0; frame < 30 * 30; ++frame) {
        const int before = LabelsInFlight();
        Frames(1, kSlowFrame);
        // Counts the frames in which the number of labels in flight grew. A label going back to
        // the pool lowers it and adds nothing.
        labels += LabelsInFlight() > before;
    }
    EXPECT_EQ(labels, 1);
    for (const auto& object : shop.MoneyObjects())
        EXPECT_FALSE(object->ActiveSelf()) << "the pools are put away at the end";
    // Finished labels keep their text in the pool, so it can still be read here. This also catches
    // two labels shown in the same frame, which the count above would take for one.
    int readsTen = 0;
    for (const auto& label : UIManager::Instance()->MoneyLabels())
        readsTen += label->Text()->GetText() == "+10";
    EXPECT_EQ(readsTen, 1) << "the label shows the rate";
}

TEST_F(ButcherTest, TheSaleLastsItsTotalDurationAtAnyFrameRate) {
    for (double frame : {1.0 / 20, 1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        ButcherShop& shop = Start(1, 100, 10, true, frame);
        double elapsed = 0.0;
        // Stays negative if no label comes, which fails the lower bound below.
        double labelAt = -1.0;
        std::string counterAtHalf;
        // Eight seconds bound the loop, so an animation that never ends fails the check on elapsed
        // instead of hanging the test.
        for (; elapsed < 8.0; elapsed += frame) {
            const int before = LabelsInFlight();
            Frames(1, frame);
            if (LabelsInFlight() > before && labelAt < 0) labelAt = elapsed;
            // Taken once, at the first frame from 2.5 s on. The money rolls from 100 to 110, so a
            // text equal to neither end shows the counter is still under way.
            if (counterAtHalf.empty() && elapsed >= 2.5) counterAtHalf = MoneyText();
            // The first money object is put away when the animation ends, so elapsed stops there.
            if (!shop.MoneyObjects()[0]->ActiveSelf()) break;
        }
        // The one label comes as the five seconds end, and the animation stops with it.
        EXPECT_GT(labelAt, 4.8) << frame;
        EXPECT_LT(labelAt, 5.4) << frame;
        EXPECT_LT(elapsed, 5.4) << frame;
        EXPECT_NE(counterAtHalf, "110") << frame;
        EXPECT_NE(counterAtHalf, "100") << frame;
    }
}

TEST_F(ButcherTest, TheMoneyCounterRollsSeventeenAndAHalfSecondsAtAnyFrameRate) {
    for (double frame : {1.0 / 30, 1.0 / 120}) {
        // One meat at rate 1000 gives the roll a long range, so its text shortly before the end
        // still differs from the final one.
        Start(1, 0, 1000, true, frame);
        RunFor(17.0, frame);
        EXPECT_NE(MoneyText(), "1,000") << "still rolling at 17 s, " << frame;
        RunFor(0.6, frame);
        EXPECT_EQ(MoneyText(), "1,000") << "done by 17.6 s, " << frame;
    }
}

TEST_F(ButcherTest, ExchangePairsFlyBetweenTheHunterAndTheShop) {
    ButcherShop& shop = Start(50, 0, 2, true);
    // Taken once, because the hunter stands still in this test. Money heads for a point 3 units
    // above it.
    const glm::vec3 hunterPoint = Named("Hunter").GetTransform().Position() + glm::vec3(0.f, 3.f, 0.f);
    const glm::vec3 shopPoint = Named("Counter").GetTransform().Position();
    int maxInFlight = 0;
    bool meatSeenAboveScale = false;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1, kSlowFrame);
        // The pool has 4 money objects, so those not free are in the air.
        maxInFlight = std::max(maxInFlight, 4 - shop.FreeMoney());
        for (const auto& meat : shop.MeatObjects())
            if (meat->GetTransform().LocalScale().x > 0.15f + 1e-3f) meatSeenAboveScale = true;
        for (const auto& money : shop.MoneyObjects()) {
            const glm::vec3 p = money->GetTransform().Position();
            // Objects at zero scale are not visible, and their position says nothing about the
            // flight.
            if (money->GetTransform().LocalScale().x == 0.f) continue;
            // The distances to the two ends add up to the length of the line just for points on
            // it; any detour makes the sum larger. The small margin absorbs rounding.
            EXPECT_LE(glm::distance(p, shopPoint) + glm::distance(p, hunterPoint),
                      glm::distance(shopPoint, hunterPoint) + 1e-3f)
                << "money flies on the straight line from the shop to above the hunter";
        }
    }
    EXPECT_GE(maxInFlight, 2) << "pairs overlap in the air";
    EXPECT_LE(maxInFlight, 4);
    EXPECT_TRUE(meatSeenAboveScale) << "meat swells to four times the money's size";
    EXPECT_GT(LabelsInFlight(), 0) << "labels pop up during the exchange";
}

TEST_F(ButcherTest, AnEntryWithoutMeatOnlyRemembersTheFirstFollower) {
    // With no meat the entry still records the follower, but changes no money and starts no
    // animation.
    ButcherShop& shop = Start(0, 40, 10, true);
    EXPECT_EQ(shop.Follower(), &Named("Hunter").GetTransform());
    EXPECT_EQ(Data().Money(), 40);
    EXPECT_EQ(LabelsInFlight(), 0);
    EXPECT_FALSE(shop.MoneyObjects()[0]->ActiveSelf());

    Data().SetMeat(3);
    // The stranger stands far from the shop, so the entry is called by hand. Its 3 meat at rate 10
    // are sold, 40 + 30 = 70, though the follower stays the hunter.
    shop.OnTriggerEnter(Get<engine::BoxCollider>("Stranger"));
    EXPECT_EQ(shop.Follower(), &Named("Hunter").GetTransform()) << "never replaced";
    EXPECT_EQ(Data().Money(), 70);
}

TEST_F(ButcherTest, ReenteringWithoutNewMeatLeavesTheRunningAnimation) {
    ButcherShop& shop = Start(5, 0, 10, true);
    RunFor(2.0, kSlowFrame);
    engine::Collider& hunter = Get<engine::CharacterController>("Hunter");
    // The first entry emptied the stored meat. A second one that restarted the sale with 0 would
    // reset the collected 5 and cut the animation short.
    shop.OnTriggerEnter(hunter);
    EXPECT_EQ(Data().Money(), 50);
    EXPECT_EQ(shop.MeatCollected(), 5.f);
    EXPECT_TRUE(shop.MoneyObjects()[0]->ActiveSelf()) << "still running";
}

// The stall's label reads the shop's own rate; a rate below zero, which the sale treats as
// none, reads as none.
TEST_F(ButcherTest, TheStallShowsWhatOneMeatPointSellsFor) {
    // Called for the world and the exchange record with rate -4; the scene loaded next has a stall
    // and label of its own.
    Start(0, 0, -4);
    Load(R"({"name": "Rate", "id": "rate", "components": [{"type": "RectTransform"}, {"type": "Text"},
              {"type": "ButcherRateLabel", "_shop": "@stall", "_label": "@rate"}]},
            {"name": "Stall", "id": "stall", "components": [{"type": "ButcherShop",
              "_meatExchangeProps": "Exchange", "_moneyTemplate": "prefab:Coin", "_meatTemplate": "prefab:Steak"}]})");
    Frames(1);
    EXPECT_EQ(Get<engine::Text>("Rate").GetText(), "= 0");

    const std::pair<int, std::string> cases[] = {{10, "= 10"}, {1500, "= 1,500"}, {2500000, "= 2.5M"}};
    // These need no scene, as the format takes just the rate: thousands are grouped, millions
    // shortened.
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(ButcherRateLabel::Format(rate), text);
}

}  // namespace
}  // namespace game::test
