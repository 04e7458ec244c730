/*
 * Holds the paging and purchase rules shared by shops, with payment and selection passed in as
 * callbacks. Ownership lives solely in the preference store.
 */
#include "game/hunting/ShopPages.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/core/IHud.h"
#include "game/core/SceneSingleton.h"

namespace game {

void SetArrowsAfterTurn(const engine::Ref<engine::Button>& back, const engine::Ref<engine::Button>& onwards,
                        bool further) {
    // The page just left lies in this direction, so there is a way back.
    back->SetInteractable(true);
    onwards->SetInteractable(further);
}

void DisableMissingArrows(bool hasPrevious, bool hasNext, const engine::Ref<engine::Button>& left,
                          const engine::Ref<engine::Button>& right) {
    if (!hasPrevious) left->SetInteractable(false);
    if (!hasNext) right->SetInteractable(false);
}

bool IsOwned(const engine::PreferenceStore& store, std::string_view name) {
    // A missing key reads as 0, hence not owned.
    return store.GetInt(name, 0) == 1;
}

void PayFromTheHud(int price) {
    IHud& hud = Required(IHud::Instance());
    hud.ChangeMoneyCount(-price, 1.f);
    hud.MoneyFeedback(static_cast<float>(-price), "");
}

void BuyThenSelect(engine::PreferenceStore& store, const ShopItem& item, int money,
                   const std::function<void(int price)>& pay, const std::function<void()>& select) {
    if (IsOwned(store, item.name)) {
        select();
    } else if (money >= item.price) {
        // Ownership is stored before selecting, so that a refresh run by `select` already finds
        // the item owned.
        pay(item.price);
        store.SetInt(item.name, 1);
        select();
    }
}

}  // namespace game
