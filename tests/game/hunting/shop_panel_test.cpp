// The browsing panel both shops show themselves in: how it opens and closes, when the hunter is
// stopped, and what interrupted openings and closings leave behind. The same cases run on each shop.
#include "game/hunting/ShopPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Shops.h"
#include "game/hunting/RifleShop.h"
#include "game/territory/RentalShop.h"
#include "tests/game/hunting/ShopScenes.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

struct RifleShopScenes {
    using Shop = RifleShop;
    static void WriteAssets(testing_support::TempAssets& assets) { WriteRifles(assets); }
    static std::string Scene(float duration) { return RifleShopScene(duration); }
};

struct RentalShopScenes {
    using Shop = RentalShop;
    static void WriteAssets(testing_support::TempAssets& assets) { WriteCars(assets); }
    static std::string Scene(float duration) {
        return RentalShopScene(R"(, "_duration": )" + std::to_string(duration), ThreeRentalCards(), "cardA");
    }
};

template <class Scenes>
class ShopPanelTest : public TerritoryFixture {
protected:
    using Shop = typename Scenes::Shop;

    void SetUp() override {
        TerritoryFixture::SetUp();
        Scenes::WriteAssets(assets);
    }
    /// The shop after its first frame, with a panel whose tweens last `duration` seconds.
    Shop& StartShop(float duration = 0.2f) {
        Boot();
        Load(Scenes::Scene(duration));
        Frames(1);
        return *Shop::Instance();
    }
    engine::Transform& Panel() { return Named("ShopPanel").GetTransform(); }
    engine::Image& Blocker() { return Get<engine::Image>("Blocker"); }
};

using Shops = ::testing::Types<RifleShopScenes, RentalShopScenes>;
TYPED_TEST_SUITE(ShopPanelTest, Shops);

TYPED_TEST(ShopPanelTest, OpeningStopsTheHunterAfterADelayAndClosingFreesHim) {
    auto& shop = this->StartShop();
    shop.OpenShop();
    EXPECT_TRUE(this->Named("ShopPanel").ActiveSelf());
    EXPECT_EQ(this->Panel().LocalScale(), glm::vec3(0.f));
    EXPECT_TRUE(this->Blocker().Enabled());
    EXPECT_TRUE(this->Blocker().RaycastTarget());
    this->RunFor(0.1);
    EXPECT_FALSE(shop.IsInShop()) << "the hunter may still move for 0.15 s";
    this->RunFor(0.12);
    EXPECT_TRUE(shop.IsInShop());
    EXPECT_TRUE(AnyShopOpen()) << "the hunter's movement and aiming see the open panel";
    EXPECT_EQ(this->Panel().LocalScale(), glm::vec3(2.f));

    this->template Get<engine::Button>("Close").OnClick().Invoke();
    this->RunFor(0.1);
    EXPECT_TRUE(shop.IsInShop()) << "still stopped while the panel shrinks";
    this->RunFor(0.12);
    EXPECT_FALSE(shop.IsInShop());
    EXPECT_FALSE(AnyShopOpen());
    EXPECT_FALSE(this->Named("ShopPanel").ActiveSelf());
    EXPECT_EQ(this->Panel().LocalScale(), glm::vec3(2.f));
    EXPECT_FALSE(this->Blocker().Enabled());
    EXPECT_FALSE(this->Blocker().RaycastTarget());
}

TYPED_TEST(ShopPanelTest, InterruptedOpeningsAndClosingsKeepTheFullSizeAndNeverLeaveTheHunterStopped) {
    // A quick panel closes before the hunter would be stopped: the stop is called off.
    auto& quick = this->StartShop(0.05f);
    quick.OpenShop();
    this->Frames(1);
    quick.CloseShop();
    this->RunFor(0.5);
    EXPECT_FALSE(this->Named("ShopPanel").ActiveSelf());
    EXPECT_FALSE(quick.IsInShop()) << "closed with the hunter free";

    auto& shop = this->StartShop();
    shop.OpenShop();
    this->RunFor(0.1);
    shop.CloseShop();  // half grown
    this->RunFor(0.05);
    shop.OpenShop();   // half shrunk: ignored
    shop.CloseShop();  // already closing: ignored
    this->RunFor(0.5);
    EXPECT_FALSE(this->Named("ShopPanel").ActiveSelf());
    EXPECT_FALSE(shop.IsInShop());
    EXPECT_EQ(this->Panel().LocalScale(), glm::vec3(2.f));

    shop.OpenShop();
    this->RunFor(0.1);
    shop.OpenShop();  // showing: ignored, the panel keeps growing
    EXPECT_NE(this->Panel().LocalScale(), glm::vec3(0.f));
    this->RunFor(0.5);
    EXPECT_TRUE(shop.IsInShop());
    EXPECT_EQ(this->Panel().LocalScale(), glm::vec3(2.f)) << "opens to the full size";
}

}  // namespace
}  // namespace game::test
