#pragma once
// What the shops' browsing panels share beyond the panel itself: paging through a chain of linked
// pages (each with Previous() and Next()) with a left and a right arrow, and buying the item in
// view before selecting it. Ownership is stored in the preference store as 1 under the item's name.
#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class PreferenceStore;
}  // namespace engine

namespace game {

enum class PageDirection { Previous, Next };

/// Sets the arrows after a turn: `back` usable, `onwards` usable exactly when `further` holds.
void SetArrowsAfterTurn(const engine::Ref<engine::Button>& back, const engine::Ref<engine::Button>& onwards,
                        bool further);
/// Disables the left arrow when the page shown at the start has no previous page, and the right
/// arrow when it has no next one.
void DisableMissingArrows(bool hasPrevious, bool hasNext, const engine::Ref<engine::Button>& left,
                          const engine::Ref<engine::Button>& right);

/// Shows the neighbour of `current` in `direction` in its place and makes it current, calls
/// `refresh` (the shop's buy button for the new page), then sets the arrows: the one back usable,
/// the one onwards usable exactly when a further page exists. Nothing at the end of the chain.
template <class Page, class Refresh>
void TurnPage(engine::Ref<Page>& current, PageDirection direction, const engine::Ref<engine::Button>& left,
              const engine::Ref<engine::Button>& right, Refresh&& refresh) {
    const bool next = direction == PageDirection::Next;
    Page* to = next ? current->Next() : current->Previous();
    if (!to) return;
    current->GetGameObject().SetActive(false);
    to->GetGameObject().SetActive(true);
    current = to;
    refresh();
    SetArrowsAfterTurn(next ? left : right, next ? right : left,
                       (next ? current->Next() : current->Previous()) != nullptr);
}

/// Whether the item stored under `name` is owned.
bool IsOwned(const engine::PreferenceStore& store, std::string_view name);

/// The item in view as a shop sells it.
struct ShopItem {
    std::string_view name;
    int price;
};

/// Takes a purchase's price from the money on the HUD, with its pop-up.
void PayFromTheHud(int price);

/// Selects an owned item; else, when `money` covers the price, calls `pay` with it, stores the
/// item as owned and selects it; otherwise nothing is bought or selected.
void BuyThenSelect(engine::PreferenceStore& store, const ShopItem& item, int money,
                   const std::function<void(int price)>& pay, const std::function<void()>& select);

}  // namespace game
