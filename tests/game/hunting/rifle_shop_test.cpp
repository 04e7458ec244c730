/*
 * Checks buying and equipping rifles, first in a small scene built by the test helpers and then
 * with the shop prefab and the game's hunter. Paging picks a rifle, and one button buys or equips
 * it depending on the ownership stored under that rifle's name. Equipping has to keep several
 * things in step: the saved rifle index, the rifle in hand, the range circle, the camera and the
 * button's label. The tests drive the shop mostly through click events and let frames pass where a
 * label or tween needs time. The last case covers the guide that leads to the shop.
 */
#include "game/hunting/RifleShop.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundProjector.h"
#include "engine/tween/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleUiProps.h"
#include "game/territory/GuideMarker.h"
#include "game/territory/UIManager.h"
#include "tests/game/hunting/HuntingFixture.h"
#include "tests/game/hunting/ShopScenes.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;

class RifleShopTest : public TerritoryFixture {
protected:
    void SetUp() override {
        TerritoryFixture::SetUp();
        WriteRifles(assets);
    }

    RifleShop& StartShop(int money, const std::vector<std::pair<std::string, int>>& stored = {},
                         int currentRifle = 0, float duration = 0.2f) {
        // Boot() comes first because the player data and the preference store are reached through
        // the running world. Money, rifle and ownership then go in before the scene loads, so the
        // shop starts up from them.
        Boot();
        Data().SetMoney(money);
        Data().SetCurrentRifle(currentRifle);
        for (const auto& [key, value] : stored)
            Store().SetInt(key, value);
        Load(RifleShopScene(duration));
        Frames(1);
        return *RifleShop::Instance();
    }
    /// The shop with its panel open: its buttons listen once they have been shown.
    RifleShop& OpenedShop(int money, const std::vector<std::pair<std::string, int>>& stored = {},
                          int currentRifle = 0) {
        RifleShop& shop = StartShop(money, stored, currentRifle);
        shop.OpenShop();
        // Well past the 0.2 s opening tween, so tests start from a panel that has settled.
        RunFor(1.1);
        return shop;
    }
    // Raises the click event itself, without a pointer or raycast, so a test needs no screen
    // positions.
    void Click(const std::string& button) { Get<engine::Button>(button).OnClick().Invoke(); }
    std::string Label() { return Get<engine::Text>("BuyLabel").GetText(); }
    bool BuyEnabled() { return Get<engine::Button>("Buy").Interactable(); }
    // The rifle in the hunter's hands, as the aiming code sees it. The saved index in
    // Data().CurrentRifle() is a separate value, and tests check both because equipping has to
    // change them together.
    RifleType Equipped() { return AimingController::Instance()->CurrentRifle()->Properties()->RifleType(); }
};

TEST_F(RifleShopTest, TheDefaultRifleIsOwnedFromTheFirstRunAndShowsAsSelected) {
    StartShop(0);
    // The fallback of -1 tells a missing key from a stored 0. Only the default rifle gets an entry
    // at startup; the others have no key until they are bought.
    EXPECT_EQ(Store().GetInt("Old Rifle", -1), 1);
    EXPECT_FALSE(Store().HasKey("Scope Rifle"));
    EXPECT_EQ(Label(), "Selected");
    EXPECT_FALSE(BuyEnabled());
    EXPECT_FALSE(Get<engine::Button>("Left").Interactable()) << "the first page has nothing to its left";
    EXPECT_TRUE(Get<engine::Button>("Right").Interactable());

    // On a later run with another rifle equipped, the default page offers "Select".
    StartShop(0, {{"Old Rifle", 1}, {"Scope Rifle", 1}}, static_cast<int>(RifleType::Optic));
    EXPECT_EQ(Label(), "Select");
    EXPECT_TRUE(BuyEnabled());
}

TEST_F(RifleShopTest, PagesShowPriceSelectOrSelectedAndStopAtBothEnds) {
    // Anything but 1 under a rifle's name counts as not owned.
    OpenedShop(1500, {{"Long Rifle", 2}});
    Click("Right");
    EXPECT_TRUE(Named("pageB").ActiveSelf());
    EXPECT_FALSE(Named("pageA").ActiveSelf());
    EXPECT_EQ(RifleShop::Instance()->Current(), &Get<RifleUiProps>("pageB"));
    Frames(1);
    EXPECT_EQ(Label(), "1,500") << "the price shows from the next frame";
    EXPECT_TRUE(BuyEnabled()) << "money equal to the price is enough";
    EXPECT_TRUE(Get<engine::Button>("Left").Interactable());

    Click("Right");
    Frames(1);
    // The price is shown, not "Select", even though a 2 is stored for this rifle: ownership is a
    // test for exactly 1.
    EXPECT_EQ(Label(), "12,000");
    EXPECT_FALSE(BuyEnabled());
    // The first click reaches the last page and the second has nowhere to go.
    Click("Right");
    Click("Right");
    EXPECT_TRUE(Named("pageD").ActiveSelf()) << "paging past the end does nothing";
    EXPECT_FALSE(Get<engine::Button>("Right").Interactable());

    // Three clicks lead back from the last page to the first; the fourth checks that paging stops
    // there too.
    for (int i = 0; i < 4; ++i)
        Click("Left");
    EXPECT_TRUE(Named("pageA").ActiveSelf());
    for (const char* page : {"pageB", "pageC", "pageD"})
        EXPECT_FALSE(Named(page).ActiveSelf()) << page;
    EXPECT_FALSE(Get<engine::Button>("Left").Interactable());
    EXPECT_TRUE(Get<engine::Button>("Right").Interactable());
    // Gives a price roll still pending from another page the chance to write its text before the
    // label is read.
    Frames(1);
    EXPECT_EQ(Label(), "Selected") << "a price roll begun on another page never lands here";
}

TEST_F(RifleShopTest, BarsFillOneSegmentPerWholePointOfTheScaledStats) {
    StartShop(0);
    RifleShop::Instance()->OpenShop();
    Click("Right");  // page B wakes now: aim 1.2 × 2, range 8 × 0.25, damage 2 × 0.5
    // Segment i shows the part of the scaled value between i and i + 1. Aim is 2.4, which fills 1,
    // 1 and 0.4; range is 2 and damage is 1, so their remaining segments still show the 0.25 they
    // had in the scene.
    const auto fills = [&](const std::string& bar) {
        std::vector<float> values;
        for (int i = 0; i < 3; ++i)
            values.push_back(Get<engine::Image>("pageB" + bar + std::to_string(i)).FillAmount());
        return values;
    };
    // Aim is compared with a tolerance because 1.2 has no exact float form. The range and damage
    // products are exact, so those bars can be compared for equality.
    EXPECT_NEAR(fills("Aim")[0], 1.f, 1e-6f);
    EXPECT_NEAR(fills("Aim")[1], 1.f, 1e-6f);
    EXPECT_NEAR(fills("Aim")[2], 0.4f, 1e-5f);
    EXPECT_EQ(fills("Range"), (std::vector<float>{1.f, 1.f, 0.25f}))
        << "segments beyond the value keep their fill";
    EXPECT_EQ(fills("Damage"), (std::vector<float>{1.f, 0.25f, 0.25f}));
}

TEST_F(RifleShopTest, BuyingTakesThePriceStoresOwnershipAndEquips) {
    RifleShop& shop = OpenedShop(1500);
    Click("Right");
    Click("Buy");
    // The price is exactly the 1500 held. The checks that follow run without a frame in between,
    // so payment, stored ownership, equipping and the new label must all be done when the click
    // returns.
    EXPECT_EQ(Data().Money(), 0);
    EXPECT_EQ(Store().GetInt("Scope Rifle"), 1);
    EXPECT_EQ(Data().CurrentRifle(), static_cast<int>(RifleType::Optic));
    EXPECT_EQ(Equipped(), RifleType::Optic);
    EXPECT_TRUE(Named("RifleB").ActiveSelf());
    EXPECT_FALSE(Named("RifleA").ActiveSelf());
    EXPECT_EQ(Label(), "Selected");
    EXPECT_FALSE(BuyEnabled());
    // Labels come from a pool, so one fewer free than the total means exactly one is in use.
    EXPECT_EQ(UIManager::Instance()->FreeMoneyLabels() + 1,
              static_cast<int>(UIManager::Instance()->MoneyLabels().size()))
        << "one money pop-up";
    // Lets the money counter finish rolling down before its text is read, and gives a delayed
    // second payment time to show up.
    RunFor(1.1);
    EXPECT_EQ(Get<engine::Text>("MoneyCounter").GetText(), "0");
    EXPECT_EQ(Data().Money(), 0) << "paid once";

    // The old rifle is owned: going back offers it for equipping.
    Click("Left");
    // No frame is needed here: "Select" appears at once, while a price shows only from the next
    // frame.
    EXPECT_EQ(Label(), "Select");
    // With no money left this still works, because an owned rifle is equipped without payment.
    shop.Select();
    EXPECT_EQ(Equipped(), RifleType::Default);
    EXPECT_EQ(Data().CurrentRifle(), static_cast<int>(RifleType::Default));
}

TEST_F(RifleShopTest, WithoutEnoughMoneyNothingIsBought) {
    RifleShop& shop = OpenedShop(1499);
    Click("Right");
    Frames(1);
    EXPECT_FALSE(BuyEnabled());
    shop.Select();  // even when called past the disabled button
    Frames(1);
    // A refused purchase must leave everything as it was: money, store, rifle in hand and label.
    // The price is 1500, so the player is short by 1.
    EXPECT_EQ(Data().Money(), 1499);
    EXPECT_FALSE(Store().HasKey("Scope Rifle"));
    EXPECT_EQ(Equipped(), RifleType::Default);
    EXPECT_EQ(Label(), "1,500");
    EXPECT_FALSE(BuyEnabled());
}

TEST_F(RifleShopTest, EquippingRaisesTheTypeFirstAndListenersOfTheSecondSeeTheNewRifle) {
    RifleShop& shop = OpenedShop(0, {{"Scope Rifle", 1}});
    EXPECT_FLOAT_EQ(Get<engine::GroundProjector>("Circle").OrthographicSize(), -6.f);
    EXPECT_FLOAT_EQ(Get<engine::Camera>("Camera").FieldOfView(), 50.f);

    // Each listener writes down what it can see at the moment it is called, so the list proves
    // both the order of the two events and the state at the second one.
    std::vector<std::string> raised;
    shop.RifleChanged.Add([&](RifleType type) { raised.push_back("type " + engine::EnumToString(type)); });
    shop.RiflePropertiesChanged.Add([&] {
        raised.push_back("properties, saved " + std::to_string(Data().CurrentRifle()) + ", current " +
                         engine::EnumToString(Equipped()));
    });
    Click("Right");
    EXPECT_EQ(Label(), "Select");
    // The same button equips when the rifle is already owned; money is 0 here, so a purchase could
    // not succeed.
    Click("Buy");
    // Comparing the whole list also fails if either event is raised twice. By the second event the
    // saved index and the rifle in hand must both be the new ones.
    EXPECT_EQ(raised, (std::vector<std::string>{"type Optic", "properties, saved 1, current Optic"}));
    EXPECT_TRUE(Named("RifleB").ActiveSelf());
    EXPECT_FALSE(Named("RifleA").ActiveSelf());
    EXPECT_FLOAT_EQ(Get<engine::GroundProjector>("Circle").OrthographicSize(), -8.f) << "range circle";
    EXPECT_FLOAT_EQ(Get<engine::Camera>("Camera").FieldOfView(), 40.f) << "camera";
    EXPECT_EQ(Label(), "Selected");
}

TEST_F(RifleShopTest, EquippingARifleTheHunterDoesNotCarryChangesNothing) {
    RifleShop& shop =
        OpenedShop(0, {{"Crossbow", 1}, {"Scope Rifle", 1}}, static_cast<int>(RifleType::Optic));
    // Three pages on is the crossbow, which is stored as owned but is not among the rifles the
    // hunter carries in this scene.
    for (int i = 0; i < 3; ++i)
        Click("Right");
    EXPECT_EQ(Label(), "Select");
    // Drops earlier messages, so the error found below must come from this Select() call.
    log.Clear();
    shop.Select();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rifle type was not found!"));
    EXPECT_EQ(Equipped(), RifleType::Optic);
    EXPECT_TRUE(Named("RifleB").ActiveSelf()) << "the rifle in hand stays shown";
    EXPECT_FALSE(Named("RifleA").ActiveSelf());
    // The saved index must not move either, or the next run would start with a rifle that cannot
    // be found.
    EXPECT_EQ(Data().CurrentRifle(), static_cast<int>(RifleType::Optic));
    EXPECT_FLOAT_EQ(Get<engine::GroundProjector>("Circle").OrthographicSize(), -8.f);
    EXPECT_EQ(Label(), "Select");
}

TEST_F(RifleShopTest, OnlyTheHunterEnteringTheTriggerOpensTheShop) {
    Boot();
    Load(RifleShopScene() + R"(,
  {"name": "ShopSpot", "layer": 11, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "RifleShopTrigger"}]},
  {"id": "walker", "name": "Walker", "tag": "Player", "position": [10, 0, 0],
   "components": [{"type": "SphereCollider", "isMoving": true}]},
  {"id": "fox", "name": "Fox", "position": [-10, 0, 0], "components": [{"type": "SphereCollider", "isMoving": true}]})");
    Frames(2);
    // The fox goes in first and stays inside while the panel is checked. The box reaches 1 unit to
    // each side of the origin, so the walker at x = 0.5 is inside it as well.
    Named("Fox").GetTransform().SetPosition({0.f, 0.f, 0.f});
    RunFor(0.1);
    EXPECT_FALSE(Named("ShopPanel").ActiveSelf()) << "untagged colliders are ignored";
    Named("Walker").GetTransform().SetPosition({0.5f, 0.f, 0.f});
    RunFor(0.1);
    EXPECT_TRUE(Named("ShopPanel").ActiveSelf());
}

/// The shop as the game scene places it, with the game's hunter, records and pictures.
class RifleShopPrefabTest : public HuntingFixture {
protected:
    void SetUp() override {
        HuntingFixture::SetUp();
        // The panel's pictures and fonts.
        assets.CopyShipped({"sprites", "fonts"});
    }
    void Click(const std::string& button) {
        Named(button).GetComponent<engine::Button>()->OnClick().Invoke();
    }
    std::string Label() { return Get<engine::Text>("Buy Label").GetText(); }
};

TEST_F(RifleShopPrefabTest, WalkingInOpensTheShopWhoseButtonsPageBuyEquipAndClose) {
    Boot();
    // The price is read from the rifle's record, so the test keeps working when the price is
    // rebalanced. Holding exactly that sum makes the optic affordable and leaves 0 after buying.
    const int opticPrice = world->GetResources().Load<RifleProperties>("OpticRifle")->Price();
    Data().SetMoney(opticPrice);
    Load(Hud() + "," + MainCamera() + R"(, {"prefab": "RifleShop", "position": [6, 0, 6]},)" + HunterScene());
    Frames(2);
    RifleShop& shop = *RifleShop::Instance();
    EXPECT_FALSE(Named("Shop Panel").ActiveSelf());
    Named("Hunter").GetTransform().SetPosition({6.f, 0.f, 3.8f});
    RunFor(0.3);
    ASSERT_TRUE(Named("Shop Panel").ActiveSelf());
    EXPECT_TRUE(shop.IsInShop());
    EXPECT_EQ(Label(), "Selected");

    // Each page's bars show its rifle's stats; the chain runs through all four rifles.
    std::vector<RifleType> shown;
    // Follows the Next links from the opening page and checks that each following page points
    // back. The last page has no successor, so it is compared with itself and passes.
    for (RifleUiProps* page = shop.Current(); page; page = page->Next()) {
        shown.push_back(page->Properties()->RifleType());
        EXPECT_EQ(page->Next() ? page->Next()->Previous() : page, page);
    }
    EXPECT_EQ(shown, (std::vector<RifleType>{RifleType::Default, RifleType::Optic, RifleType::Sniper,
                                             RifleType::Crossbow}));
    Click("Right");
    Frames(1);
    EXPECT_TRUE(Named("Page Optic").ActiveSelf());
    EXPECT_FALSE(Named("Page Default").ActiveSelf());
    EXPECT_EQ(Label(), engine::FormatThousands(opticPrice));
    EXPECT_EQ(Get<engine::Text>("Missing").GetText(), "") << "affordable: nothing is missing";
    Click("Right");
    Frames(1);
    const int sniperPrice = shop.Current()->Properties()->Price();
    // Nothing has been spent yet, so the money held is still opticPrice and the shortfall is the
    // difference between the two prices.
    EXPECT_EQ(Get<engine::Text>("Missing").GetText(),
              "Need " + engine::FormatThousands(sniperPrice - opticPrice) + " more");
    Click("Left");
    Frames(1);
    const float damage = shop.Current()->Properties()->DamagePoints() * shop.DamageMultiplier();
    const auto segment = [&](int i) {
        engine::Transform* fill =
            Named("Page Optic").GetTransform().Find("Damage Segment " + std::to_string(i) + "/Fill");
        // A segment that is not found gives -1, which no clamped fill can equal, so a renamed
        // child fails the check instead of crashing the test.
        return fill ? fill->GetGameObject().GetComponent<engine::Image>()->FillAmount() : -1.f;
    };
    // For example, a scaled damage of 2.4 expects 1, 1, 0.4, 0 and 0. Unlike in the small scene,
    // segments past the value must be empty here.
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(segment(i), std::clamp(damage - static_cast<float>(i), 0.f, 1.f)) << i;

    Click("Buy");
    EXPECT_EQ(Data().Money(), 0);
    EXPECT_EQ(Data().CurrentRifle(), static_cast<int>(RifleType::Optic));
    EXPECT_TRUE(Named("OpticRifle").ActiveSelf());
    EXPECT_FALSE(Named("DefaultRifle").ActiveSelf());
    EXPECT_EQ(Label(), "Selected");

    Click("Close");
    RunFor(0.3);
    EXPECT_FALSE(Named("Shop Panel").ActiveSelf());
    EXPECT_FALSE(shop.IsInShop());
    // Any line captured in the log fails the test, so the whole visit has to run without messages.
    for (const auto& line : log.Lines())
        ADD_FAILURE() << line.text;
}

TEST_F(RifleShopPrefabTest, TheGuideLeadsToTheShopWhileARifleNotOwnedIsAffordableUntilOneIsBought) {
    Boot();
    const int opticPrice = world->GetResources().Load<RifleProperties>("OpticRifle")->Price();
    Data().SetMoney(opticPrice - 1);
    Load(Hud() + "," + MainCamera() + R"(, {"prefab": "RifleShop", "position": [6, 0, 6]},
         {"name": "Guide", "components": [{"type": "GuideMarker", "_arrow": "@arrow", "_pin": "@pin"}],
          "children": [{"id": "arrow", "name": "Arrow"}, {"id": "pin", "name": "Pin"}]},)" +
         HunterScene());
    Frames(2);
    GuideMarker& guide = Get<GuideMarker>("Guide");
    EXPECT_EQ(guide.Current(), GuideMarker::Lead::None)
        << "the default rifle is owned; the optic is short by 1";

    // One more coin is the only change, which ties the lead to the price being reached.
    Data().SetMoney(opticPrice);
    Frames(1);
    ASSERT_EQ(guide.Current(), GuideMarker::Lead::Rifle);
    EXPECT_EQ(guide.Destination(), Named("Shop Spot").GetTransform().Position());
    EXPECT_TRUE(Named("Pin").ActiveSelf());

    // Ownership is written straight to the store, so the guide has to notice it there without any
    // event from the shop.
    engine::Preferences::Of(*world).SetInt("OpticRifle", 1);  // bought, as the shop stores it
    Frames(1);
    // The guide keeps its own entry once it has seen a bought rifle. That entry, not the current
    // money, is what keeps the lead away from then on.
    EXPECT_EQ(engine::Preferences::Of(*world).GetInt(GuideMarker::RifleKey), 1);
    // A large sum, so that a lack of money is not what keeps the lead off.
    Data().SetMoney(1000000);
    Frames(1);
    EXPECT_EQ(guide.Current(), GuideMarker::Lead::None) << "once a rifle is bought the lead never comes back";
    EXPECT_FALSE(Named("Pin").ActiveSelf());
}

}  // namespace
}  // namespace game::test
