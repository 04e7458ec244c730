#pragma once
// The scenes of the shop tests: each shop on a canvas with its touch catcher ("Blocker") and its
// panel ("ShopPanel", full scale 2) holding the pages, the arrows ("Left", "Right"), the buy button
// ("Buy") with its label ("BuyLabel") and the close button ("Close"), beside the HUD.
#include <string>

#include "tests/game/territory/TerritoryFixture.h"
#include "tests/support/TempAssets.h"

namespace game::test {

/// A panel button bound to the shop's `action`.
inline std::string ShopButton(const std::string& name, const std::string& action) {
    return R"({"id": ")" + name + R"(", "name": ")" + name +
           R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
               {"type": "ShopButton", "_shop": "@shop", "_action": ")" +
           action + R"("}]})";
}

/// Four rifles on four pages; the hunter carries the first three types but no crossbow, which
/// has a page of its own at the end of the chain. The camera has aspects for the first two.
inline void WriteRifles(testing_support::TempAssets& assets) {
    struct Stats {
        const char* resource;
        const char* type;
        const char* name;
        int price;
        float range, damage, aim;
    };
    const Stats rifles[] = {
        {"RifleA", "Default", "Old Rifle", 0, 6.f, 1.f, 1.5f},
        {"RifleB", "Optic", "Scope Rifle", 1500, 8.f, 2.f, 1.2f},
        {"RifleC", "Sniper", "Long Rifle", 12000, 12.f, 4.f, 1.f},
        {"RifleD", "Crossbow", "Crossbow", 20000, 7.f, 5.f, 0.8f},
    };
    for (const Stats& r : rifles)
        assets.Resource(r.resource,
                        std::string(R"({"type": "RifleProperties", "_rifleType": ")") + r.type +
                            R"(", "_rifleName": ")" + r.name + R"(", "_price": )" + std::to_string(r.price) +
                            R"(, "_fireRange": )" + std::to_string(r.range) + R"(, "_damagePoints": )" +
                            std::to_string(r.damage) + R"(, "_aimingTime": )" + std::to_string(r.aim) + "}");
    assets.Resource("AspectA", R"({"type": "CameraAspect", "_rifleType": "Default", "_FOV": 50})");
    assets.Resource("AspectB", R"({"type": "CameraAspect", "_rifleType": "Optic", "_FOV": 40})");
}

/// A page with three segments per bar, each segment starting at fill 0.25.
inline std::string RiflePage(const std::string& id, const std::string& rifle, const std::string& previous,
                             const std::string& next, bool active) {
    std::string children;
    std::string bars;
    for (const char* bar : {"Aim", "Range", "Damage"}) {
        std::string refs;
        for (int i = 0; i < 3; ++i) {
            const std::string segment = id + bar + std::to_string(i);
            children +=
                R"(, {"id": ")" + segment + R"(", "name": ")" + segment +
                R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "_fillAmount": 0.25}]})";
            refs += (i ? ", \"@" : "\"@") + segment + "\"";
        }
        const std::string field = std::string(bar) == "Aim"     ? "_aimTimePoints"
                                  : std::string(bar) == "Range" ? "_rangePoints"
                                                                : "_damagePoints";
        bars += ", \"" + field + "\": [" + refs + "]";
    }
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"}, {"type": "RifleUiProps", "_properties": ")" +
           rifle + "\", \"_previous\": " + (previous.empty() ? "null" : "\"@" + previous + "\"") +
           ", \"_next\": " + (next.empty() ? "null" : "\"@" + next + "\"") + bars +
           R"(}], "children": [{"name": ")" + id + R"(Bars", "components": [{"type": "RectTransform"}]})" +
           children + "]}";
}

/// The shop (before the hunter, so that the hunter's listeners find it), the hunter with three
/// rifles, the range circle, the camera and the HUD.
inline std::string RifleShopScene(float duration = 0.2f) {
    return HudObjects() + R"(,
  {"id": "shop", "name": "Shop", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "RifleShop", "_raycastTarget": "@blocker", "_shopPanel": "@shopPanel", "_duration": )" +
           std::to_string(duration) + R"(, "_default": "RifleA", "_current": "@pageA", "_btn": "@Buy",
       "_text": "@BuyLabel", "_left": "@Left", "_right": "@Right", "_aimTimeMultiplier": 2,
       "_rangeMultiplier": 0.25, "_damageMultiplier": 0.5}],
    "children": [
      {"id": "blocker", "name": "Blocker", "components": [{"type": "RectTransform"},
          {"type": "Image", "enabled": false, "_raycastTarget": false}]},
      {"id": "shopPanel", "name": "ShopPanel", "active": false, "scale": [2, 2, 2],
       "components": [{"type": "RectTransform"}], "children": [
        )" +
           RiflePage("pageA", "RifleA", "", "pageB", true) + ", " +
           RiflePage("pageB", "RifleB", "pageA", "pageC", false) + ", " +
           RiflePage("pageC", "RifleC", "pageB", "pageD", false) + ", " +
           RiflePage("pageD", "RifleD", "pageC", "", false) + ", " + ShopButton("Buy", "Select") + ", " +
           ShopButton("Left", "MoveLeft") + ", " + ShopButton("Right", "MoveRight") + ", " +
           ShopButton("Close", "CloseShop") + R"(,
        {"id": "BuyLabel", "name": "BuyLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}
      ]}
    ]},
  {"id": "hunter", "name": "Hunter", "tag": "Player", "components": [
      {"type": "MovementController", "enabled": false},
      {"type": "AimingController", "_rifles": ["@rifleA", "@rifleB", "@rifleC"], "_riflePosition": "@holder",
       "_aimingPosition": "@holder", "_movementController": "@hunter"},
      {"type": "RangeZone", "_aimingController": "@hunter", "_rangeProjector": "@circle"}],
   "children": [
      {"id": "circle", "name": "Circle", "components": [{"type": "GroundProjector"}]},
      {"id": "holder", "name": "Holder", "children": [
        {"id": "rifleA", "name": "RifleA", "components": [{"type": "Rifle", "_properties": "RifleA"}]},
        {"id": "rifleB", "name": "RifleB", "components": [{"type": "Rifle", "_properties": "RifleB"}]},
        {"id": "rifleC", "name": "RifleC", "components": [{"type": "Rifle", "_properties": "RifleC"}]}]}]},
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
      {"type": "CameraFollower", "_followedObj": "@hunter", "_cameraAspects": ["AspectA", "AspectB"]}]}
)";
}

/// The rental shop's cars: Jeep (500), Pickup (1500) and Buggy (12000).
inline void WriteCars(testing_support::TempAssets& assets) {
    assets.Resource("CarA", R"({"type": "CarProps", "_carName": "Jeep", "_price": 500, "_speed": 2.3})");
    assets.Resource("CarB", R"({"type": "CarProps", "_carName": "Pickup", "_price": 1500})");
    assets.Resource("CarC", R"({"type": "CarProps", "_carName": "Buggy", "_price": 12000, "_speed": 3})");
}

/// A card with four speed bars, each starting at fill 0.25.
inline std::string RentalCard(const std::string& id, const std::string& car, const std::string& previous,
                              const std::string& next, bool active) {
    std::string children;
    std::string refs;
    for (int i = 0; i < 4; ++i) {
        const std::string bar = id + "Bar" + std::to_string(i);
        children +=
            R"(, {"id": ")" + bar + R"(", "name": ")" + bar +
            R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "_fillAmount": 0.25}]})";
        refs += (i ? ", \"@" : "\"@") + bar + "\"";
    }
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"}, {"type": "CarUIProps", "_properties": ")" + car +
           "\", \"_previous\": " + (previous.empty() ? "null" : "\"@" + previous + "\"") +
           ", \"_next\": " + (next.empty() ? "null" : "\"@" + next + "\"") + ", \"_speedPoints\": [" + refs +
           R"(]}], "children": [{"name": ")" + id + R"(Title", "components": [{"type": "RectTransform"}]})" +
           children + "]}";
}

/// The HUD and the shop, whose panel (full scale 2) holds the given cards, the arrows, the buy
/// button with its label and the close button; `shopFields` adds fields to the shop's entry.
inline std::string RentalShopScene(const std::string& shopFields, const std::string& cards,
                                   const std::string& current) {
    return HudObjects() + R"(,
  {"id": "shop", "name": "Shop", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "RentalShop", "_raycastTarget": "@blocker", "_shopPanel": "@shopPanel", "_current": "@)" +
           current + R"(", "_btn": "@Buy", "_text": "@BuyLabel", "_left": "@Left", "_right": "@Right")" +
           shopFields + R"(}],
    "children": [
      {"id": "blocker", "name": "Blocker", "components": [{"type": "RectTransform"},
          {"type": "Image", "enabled": false, "_raycastTarget": false}]},
      {"id": "shopPanel", "name": "ShopPanel", "active": false, "scale": [2, 2, 2],
       "components": [{"type": "RectTransform"}], "children": [
        )" +
           cards + ", " + ShopButton("Buy", "Select") + ", " + ShopButton("Left", "MoveLeft") + ", " +
           ShopButton("Right", "MoveRight") + ", " + ShopButton("Close", "CloseShop") + R"(,
        {"id": "BuyLabel", "name": "BuyLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}
      ]}
    ]})";
}

/// Three cards chained A - B - C, the first in view.
inline std::string ThreeRentalCards() {
    return RentalCard("cardA", "CarA", "", "cardB", true) + ", " +
           RentalCard("cardB", "CarB", "cardA", "cardC", false) + ", " +
           RentalCard("cardC", "CarC", "cardB", "", false);
}

}  // namespace game::test
