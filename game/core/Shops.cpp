/*
 * Keeps one static list of shops, each paired with the world it was registered from, and answers
 * whether a shop of the data manager's world reports itself open. RegisterShop adds entries and is
 * where dead ones are erased; AnyShopOpen only reads, passing over entries whose object is gone.
 */
#include "game/core/Shops.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/data/DataManager.h"
#include "game/core/IShop.h"

namespace game {
namespace {

struct RegisteredShop {
    engine::Ref<IShop> shop;
    const engine::World* world = nullptr;
};

/// The registered shops; one whose object was destroyed reads as null and is dropped.
std::vector<RegisteredShop>& RegisteredShops() {
    static std::vector<RegisteredShop> shops;
    return shops;
}

}  // namespace

void RegisterShop(IShop& shop, const engine::World& world) {
    std::vector<RegisteredShop>& shops = RegisteredShops();
    std::erase_if(shops, [](const RegisteredShop& entry) { return !entry.shop; });
    for (const RegisteredShop& entry : shops)
        if (entry.shop.Get() == &shop) return;
    shops.push_back({&shop, &world});
}

bool AnyShopOpen() {
    const framework::DataManager* data = framework::DataManager::Instance();
    if (!data) return false;
    const engine::World& gameWorld = data->GetWorld();
    // The stored world is only compared by address here and never dereferenced.
    for (const RegisteredShop& entry : RegisteredShops())
        if (const IShop* shop = entry.shop.Get(); shop && entry.world == &gameWorld && shop->IsInShop())
            return true;
    return false;
}

}  // namespace game
