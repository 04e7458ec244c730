/*
 * Checks the car rental shop: cards linked in a chain, a buy button whose label and state follow
 * price, money and ownership, and a trigger that opens the panel. Ownership is the number 1 stored
 * under the car's name, so tests seed it together with the money after booting and before loading.
 * The small scenes cover single rules, and the last test walks the hunter into the shipped prefab.
 * Buttons listen only once the panel has been shown, which is why most tests open the shop first.
 */
#include "game/territory/RentalShop.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Shops.h"
#include "game/territory/CarUIProps.h"
#include "game/territory/UIManager.h"
#include "tests/game/hunting/HuntingFixture.h"
#include "tests/game/hunting/ShopScenes.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;

class RentalShopTest : public TerritoryFixture {
protected:
    void SetUp() override {
        TerritoryFixture::SetUp();
        // The cards refer to these car records, so they are written before a scene loads.
        WriteCars(assets);
    }

    /// The shop with three cards after its first frame; `open` clears the "Coming soon" flag.
    RentalShop& StartShop(int money, bool open, const std::vector<std::pair<std::string, int>>& stored = {},
                          const std::string& fields = "") {
        Boot();
        Data().SetMoney(money);
        for (const auto& [key, value] : stored)
            Store().SetInt(key, value);
        // The extra fields are pasted straight into the shop's JSON, so a non-empty string must
        // begin with a comma. When the shop is not opened the flag is left out altogether, which
        // tests its default.
        Load(RentalShopScene((open ? R"(, "_commingSoon": false)" : "") + fields, ThreeRentalCards(),
                             "cardA"));
        Frames(1);
        // The reference belongs to the scene just loaded; after another StartShop the new one has
        // to be used.
        return *RentalShop::Instance();
    }
    /// As StartShop, with the panel open: its buttons listen once they have been shown.
    RentalShop& OpenedShop(int money, bool open,
                           const std::vector<std::pair<std::string, int>>& stored = {}) {
        RentalShop& shop = StartShop(money, open, stored);
        shop.OpenShop();
        RunFor(0.5);
        return shop;
    }
    // Raises the click event directly, past the button's pointer handling, so it can also try
    // paging beyond the ends of the chain.
    void Click(const std::string& button) { Get<engine::Button>(button).OnClick().Invoke(); }
    /// A tap on the button as the UI system delivers it: down, up and click over it.
    void Press(const std::string& button) {
        engine::Button& target = Get<engine::Button>(button);
        target.OnPointerDown({});
        target.OnPointerUp({});
        target.OnPointerClick({});
    }
    std::string Label() { return Get<engine::Text>("BuyLabel").GetText(); }
    bool Enabled(const std::string& button) { return Get<engine::Button>(button).Interactable(); }
    // Labels are pooled, so the pop-ups now on show are all labels less the free ones.
    int MoneyPopUps() {
        const UIManager& ui = *UIManager::Instance();
        return static_cast<int>(ui.MoneyLabels().size()) - ui.FreeMoneyLabels();
    }
    // The log keeps earlier lines, so a test expecting a second warning must clear it first.
    bool Warned() { return log.Contains(LogLevel::Warning, "Not implemented!"); }
};

TEST_F(RentalShopTest, ComingSoonByDefaultOnEveryCardAndNothingIsBought) {
    // Money is ample, which leaves the "Coming soon" flag as the only thing in the way of a
    // purchase.
    OpenedShop(100000, false);
    for (const char* card : {"cardA", "cardB", "cardC"}) {
        Frames(1);
        EXPECT_TRUE(Named(card).ActiveSelf()) << card;
        EXPECT_EQ(Label(), "Coming soon") << card;
        EXPECT_FALSE(Enabled("Buy")) << card;
        // A full tap on the disabled button must have no effect; the checks after the loop look
        // for a charge, a stored car, a warning or a pop-up.
        Press("Buy");
        Click("Right");
    }
    Frames(1);
    EXPECT_EQ(Data().Money(), 100000);
    for (const char* car : {"Jeep", "Pickup", "Buggy"})
        EXPECT_FALSE(Store().HasKey(car)) << car;
    EXPECT_FALSE(Warned());
    EXPECT_EQ(MoneyPopUps(), 0);
}

TEST_F(RentalShopTest, BuyingTakesThePriceStoresOwnershipAndThenOnlySelects) {
    OpenedShop(500, true);
    Frames(1);
    EXPECT_EQ(Label(), "500");
    ASSERT_TRUE(Enabled("Buy")) << "money equal to the price is enough";
    Press("Buy");
    // The charge and the stored ownership are there at once, while the money counter's text is
    // read only after 1.1 s.
    EXPECT_EQ(Data().Money(), 0);
    EXPECT_EQ(Store().GetInt("Jeep"), 1);
    // Buying also selects the car, and selecting so far only logs this warning.
    EXPECT_TRUE(Warned());
    EXPECT_EQ(Label(), "Select");
    EXPECT_TRUE(Enabled("Buy"));
    EXPECT_EQ(MoneyPopUps(), 1);
    RunFor(1.1);
    EXPECT_EQ(Get<engine::Text>("MoneyCounter").GetText(), "0");

    // Owned: selecting it again charges nothing and only logs the warning.
    log.Clear();
    Press("Buy");
    RunFor(1.1);
    EXPECT_EQ(Data().Money(), 0);
    EXPECT_TRUE(Warned());
    EXPECT_EQ(Label(), "Select");
    EXPECT_FALSE(Store().HasKey("Pickup"));
}

TEST_F(RentalShopTest, WithoutEnoughMoneyNothingIsBought) {
    // Anything but 1 under a car's name counts as not owned.
    RentalShop& shop = OpenedShop(499, true, {{"Jeep", 2}});
    Frames(1);
    EXPECT_EQ(Label(), "500");
    EXPECT_FALSE(Enabled("Buy"));
    // Called directly, past the disabled button, to show that the shop checks the money itself:
    // 499 is one short of 500.
    shop.Select();
    Frames(1);
    EXPECT_EQ(Data().Money(), 499);
    EXPECT_EQ(Store().GetInt("Jeep"), 2);
    EXPECT_FALSE(Warned());
    EXPECT_EQ(MoneyPopUps(), 0);
    EXPECT_EQ(Label(), "500");
    EXPECT_FALSE(Enabled("Buy"));
}

TEST_F(RentalShopTest, PagingWalksTheChainAndStopsAtBothEnds) {
    // The setup makes the three cards differ: the first costs 500, the second exactly the 1,500 at
    // hand, and the third is already owned and reads "Select".
    RentalShop& shop = OpenedShop(1500, true, {{"Buggy", 1}});
    EXPECT_FALSE(Enabled("Left")) << "the first card has nothing to its left";
    EXPECT_TRUE(Enabled("Right"));

    Click("Right");
    EXPECT_TRUE(Named("cardB").ActiveSelf());
    EXPECT_FALSE(Named("cardA").ActiveSelf());
    EXPECT_EQ(shop.Current(), &Get<CarUIProps>("cardB"));
    EXPECT_TRUE(Enabled("Left"));
    EXPECT_TRUE(Enabled("Right"));
    Frames(1);
    EXPECT_EQ(Label(), "1,500") << "thousands grouped by a comma";
    EXPECT_TRUE(Enabled("Buy"));

    // Two clicks with one card left: the first reaches the last card and the second must change
    // nothing.
    Click("Right");
    Click("Right");
    EXPECT_TRUE(Named("cardC").ActiveSelf()) << "paging past the end does nothing";
    EXPECT_FALSE(Named("cardB").ActiveSelf());
    EXPECT_FALSE(Enabled("Right"));
    EXPECT_EQ(Label(), "Select");

    // Three clicks for two steps back, so the third tries to pass the first card.
    for (int i = 0; i < 3; ++i)
        Click("Left");
    EXPECT_TRUE(Named("cardA").ActiveSelf());
    for (const char* card : {"cardB", "cardC"})
        EXPECT_FALSE(Named(card).ActiveSelf()) << card;
    EXPECT_FALSE(Enabled("Left"));
    EXPECT_TRUE(Enabled("Right"));
    Frames(1);
    EXPECT_EQ(Label(), "500");

    // The card in view persists between openings.
    Click("Right");
    shop.CloseShop();
    RunFor(0.5);
    shop.OpenShop();
    RunFor(0.5);
    EXPECT_EQ(shop.Current(), &Get<CarUIProps>("cardB"));
    EXPECT_TRUE(Named("cardB").ActiveSelf());
}

TEST_F(RentalShopTest, SpeedBarsFillOneBarPerWholePointOfTheScaledSpeed) {
    struct Case {
        const char* fields;
        const char* card;
        std::vector<float> fills;
    };
    // Bars fill from the scaled speed, one per whole point and then the remainder. At 2.3 × 1 they
    // read 1, 1, 0.3; at 3 × 0.5 = 1.5 they read 1, 0.5. The 0.25 in the rest is the fill they had
    // beforehand.
    const Case cases[] = {
        {R"(, "_speedMultiplier": 1)", "cardA", {1.f, 1.f, 0.3f, 0.25f}},  // speed 2.3
        {"", "cardB", {0.5f, 0.25f, 0.25f, 0.25f}},                        // defaults: speed 1 × 0.5
        {"", "cardC", {1.f, 0.5f, 0.25f, 0.25f}},                          // speed 3 × 0.5
    };
    for (const Case& c : cases) {
        RentalShop& shop = StartShop(0, true, {}, c.fields);
        shop.OpenShop();
        // Pages right from the first card, so a case's card has to be part of the chain for the
        // loop to end.
        while (shop.Current() != &Get<CarUIProps>(c.card))
            Click("Right");  // a card fills its bars when it is first shown
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Get<engine::Image>(c.card + std::string("Bar") + std::to_string(i)).FillAmount(),
                        c.fills[i], 1e-5f)
                << c.card << " bar " << i << " (bars beyond the value keep their fill)";
    }
}

// The panel is never opened here: arrows and label are already right after the first frame.
TEST_F(RentalShopTest, ASingleCardDisablesBothArrowsAtStart) {
    Boot();
    Load(RentalShopScene("", RentalCard("only", "CarA", "", "", true), "only"));
    Frames(1);
    EXPECT_FALSE(Enabled("Left"));
    EXPECT_FALSE(Enabled("Right"));
    EXPECT_EQ(Label(), "Coming soon");
}

TEST_F(RentalShopTest, AnyColliderEnteringTheTriggerOpensTheShop) {
    Boot();
    Load(RentalShopScene("", ThreeRentalCards(), "cardA") + R"(,
  {"name": "RentalSpot", "layer": 11, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "RentalTrigger"}]},
  {"id": "fox", "name": "Fox", "position": [-10, 0, 0], "components": [{"type": "SphereCollider", "isMoving": true}]})");
    // The fox starts at x = -10, far from the trigger that reaches 1 to either side of the origin,
    // so the panel must still be closed before it moves.
    Frames(2);
    EXPECT_FALSE(Named("ShopPanel").ActiveSelf());
    Named("Fox").GetTransform().SetPosition({0.f, 0.f, 0.f});
    RunFor(0.3);
    EXPECT_TRUE(Named("ShopPanel").ActiveSelf()) << "an untagged collider opens it too";
    EXPECT_TRUE(RentalShop::Instance()->IsInShop());
}

/// The shop as the game scene places it, with the game's hunter, records and pictures.
class RentalShopPrefabTest : public HuntingFixture {
protected:
    void SetUp() override {
        HuntingFixture::SetUp();
        assets.CopyShipped({"fonts"});
    }
    void Click(const std::string& button) {
        Named(button).GetComponent<engine::Button>()->OnClick().Invoke();
    }
};

TEST_F(RentalShopPrefabTest, WalkingInOpensTheShopWhoseCardsPageAndCloseWithComingSoon) {
    Boot();
    Data().SetMoney(100000);
    Load(Hud() + "," + MainCamera() + R"(, {"prefab": "RentalShop", "position": [6, 0, 6]},)" +
         HunterScene());
    Frames(2);
    RentalShop& shop = *RentalShop::Instance();
    EXPECT_FALSE(Named("Rental Panel").ActiveSelf());
    Named("Hunter").GetTransform().SetPosition({6.f, 0.f, 3.8f});
    RunFor(0.3);
    ASSERT_TRUE(Named("Rental Panel").ActiveSelf());
    EXPECT_TRUE(shop.IsInShop());

    // Every card of the chain links back and shows "Coming soon"; the names are unique keys.
    std::vector<std::string> names;
    // Starts as null, so the first card must have nothing before it; afterwards it is the card a
    // back link has to name.
    CarUIProps* last = nullptr;
    // The chain and the view advance together: the loop follows Next() while the click at its end
    // pages the shop. The click on the last card goes nowhere, so the shop still shows that card
    // afterwards.
    for (CarUIProps* card = shop.Current(); card; card = card->Next()) {
        EXPECT_EQ(card->Previous(), last);
        EXPECT_EQ(Named("Rental Buy Label").GetComponent<engine::Text>()->GetText(), "Coming soon");
        EXPECT_FALSE(Named("Rental Buy").GetComponent<engine::Button>()->Interactable());
        ASSERT_TRUE(card->Properties());
        EXPECT_GT(card->Properties()->Speed() * shop.SpeedMultiplier(), 0.f);
        // Ownership is stored under the car's name, so two cards sharing one would be bought
        // together.
        names.push_back(card->Properties()->CarName());
        last = card;
        Click("Rental Right");
    }
    EXPECT_GE(names.size(), 3u);
    // std::unique drops only neighbouring duplicates, so the names are sorted first; it returns
    // the end when there are none.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(shop.Current(), last);
    EXPECT_EQ(Data().Money(), 100000);

    Click("Rental Close");
    RunFor(0.3);
    EXPECT_FALSE(Named("Rental Panel").ActiveSelf());
    EXPECT_FALSE(shop.IsInShop());
    // Opening, paging and closing must not log anything, so each line found is reported as a
    // failure.
    for (const auto& line : log.Lines())
        ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace game::test
