#include "game/core/Shops.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/data/DataManager.h"
#include "framework/json/JsonManager.h"
#include "game/core/IShop.h"
#include "tests/support/GameWorldFixture.h"

namespace game::test {
namespace {

/// A shop whose panel opens and closes at once, joining the registry as the real shops do.
class InstantShop : public engine::Component, public IShop {
public:
    // Registers with the world the component lives in, which is how shops of different worlds are
    // told apart.
    void Awake() override { RegisterShop(*this, GetWorld()); }
    void OpenShop() override { _open = true; }
    void CloseShop() override { _open = false; }
    bool IsInShop() const override { return _open; }
    void MoveRight() override {}
    void MoveLeft() override {}
    void Select() override {}

private:
    bool _open = false;
};

class ShopsTest : public testing_support::GameWorldFixture {
protected:
    // A bare world without managers, which does not count as the game's world until Boot's data
    // manager is added.
    std::unique_ptr<engine::World> NewWorld() {
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        return std::make_unique<engine::World>(options);
    }
    /// The game's world: the one with the data manager.
    void Boot() {
        world = NewWorld();
        world->CreateObject("JsonManager")->AddComponent<framework::JsonManager>();
        world->CreateObject("DataManager")->AddComponent<framework::DataManager>();
    }
    // The shop belongs to the world, so the reference ends with it or with its object.
    InstantShop& AddShop(engine::World& in) { return *in.CreateObject("Shop")->AddComponent<InstantShop>(); }
};

TEST_F(ShopsTest, AnyOpenShopCountsUntilItIsClosedOrDestroyed) {
    Boot();
    InstantShop& rifles = AddShop(*world);
    InstantShop& cars = AddShop(*world);
    EXPECT_FALSE(AnyShopOpen());

    cars.OpenShop();
    EXPECT_TRUE(AnyShopOpen());
    cars.CloseShop();
    EXPECT_FALSE(AnyShopOpen());

    rifles.OpenShop();
    EXPECT_TRUE(AnyShopOpen());
    // Destroyed while still open, so no CloseShop call clears the flag first. `rifles` must not be
    // used after this.
    world->DestroyImmediate(&rifles.GetGameObject());
    EXPECT_FALSE(AnyShopOpen()) << "a destroyed shop no longer holds the hunter";
}

TEST_F(ShopsTest, OnlyTheGameWorldsShopsCount) {
    // Created before Boot so that its open shop is tested both with no game world and beside one.
    std::unique_ptr<engine::World> other = NewWorld();
    AddShop(*other).OpenShop();
    EXPECT_FALSE(AnyShopOpen()) << "no data manager, no game world";

    Boot();
    EXPECT_FALSE(AnyShopOpen()) << "the open shop lives in another world";
    AddShop(*world).OpenShop();
    EXPECT_TRUE(AnyShopOpen());
}

}  // namespace
}  // namespace game::test
