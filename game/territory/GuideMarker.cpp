/*
 * Chooses one thing to lead the player to each frame and places an arrow and a pin for it.
 * LateUpdate first lets NoteProgress update the saved milestones and the unsold-meat timer, then
 * tries butcher, area and rifle shop in that order, and the first with a reachable target wins.
 * Show or Hide then applies the result. Shops and zones are gathered once in Start, while their
 * state is tested anew at each search.
 */
#include "game/territory/GuideMarker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "framework/data/DataContainer.h"
#include "framework/data/DataManager.h"
#include "game/core/GroundPlane.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleShop.h"
#include "game/hunting/RifleShopTrigger.h"
#include "game/territory/ButcherShop.h"
#include "game/territory/Chunk.h"
#include "game/territory/TriggerMoneyZone.h"

namespace game {

void GuideMarker::Start() {
    engine::World& world = GetWorld();
    // Inactive shops and zones are gathered too, so one that is switched on later can still become
    // a target.
    for (ButcherShop* shop : world.FindObjectsOfType<ButcherShop>(true))
        _butchers.emplace_back(shop);
    for (TriggerMoneyZone* zone : world.FindObjectsOfType<TriggerMoneyZone>(true))
        _zones.emplace_back(zone);
    const engine::PreferenceStore& store = engine::Preferences::Of(world);
    _soldDone = store.GetInt(SoldKey) == 1;
    _areaDone = store.GetInt(AreaKey) == 1;
    _rifleDone = store.GetInt(RifleKey) == 1;
    framework::DataManager* data = framework::DataManager::Instance();
    _lastMeat = data ? data->DataContainer().Meat() : 0;
    Hide();
}

void GuideMarker::MarkDone(const char* key, bool& done) {
    // The flag keeps the store from being written again on later frames once the milestone is
    // reached.
    if (done) return;
    done = true;
    engine::Preferences::Of(GetWorld()).SetInt(key, 1);
}

void GuideMarker::NoteProgress(int meat) {
    // Only a sale takes all the meat at once.
    if (_lastMeat > 0 && meat == 0) MarkDone(SoldKey, _soldDone);
    // Updated only after the comparison above, which needs the previous frame's amount: 12 then 0
    // counts as a sale, 12 then 5 does not.
    _lastMeat = meat;
    // Only reaching zero meat resets the timer; picking up more or losing some keeps it running.
    _carryingUnsold = meat > 0 ? _carryingUnsold + GetWorld().GetTime().DeltaTime() : 0.f;
    if (!_areaDone)
        for (const auto& zone : _zones) {
            // Reads the stored activation, so an area already open from an earlier run also
            // settles this milestone.
            const Chunk* chunk = zone ? zone->GetChunk() : nullptr;
            if (chunk && chunk->Activated()) MarkDone(AreaKey, _areaDone);
        }
    if (!_rifleDone)
        if (const AimingController* aiming = AimingController::Instance()) {
            const engine::PreferenceStore& store = engine::Preferences::Of(GetWorld());
            for (const auto& rifle : aiming->Rifles()) {
                const RifleProperties* props = rifle ? rifle->Properties().get() : nullptr;
                // The rifle every player starts with is free; a priced one owned was bought.
                if (props && props->Price() > 0 && store.GetInt(props->RifleName()) == 1)
                    MarkDone(RifleKey, _rifleDone);
            }
        }
}

bool GuideMarker::WantsButcher(int meat) const {
    // Before the first sale any meat is enough. Afterwards, with a reminder time of 20 s, 19 s of
    // carrying gives no lead and 20 s does.
    return meat > 0 && (!_soldDone || _carryingUnsold >= _sellReminderAfter);
}

std::optional<glm::vec3> GuideMarker::NearestButcher(const glm::vec3& from) const {
    std::optional<glm::vec3> nearest;
    float best = std::numeric_limits<float>::max();
    for (const auto& shop : _butchers) {
        if (!shop || !shop->IsActiveAndEnabled()) continue;
        const glm::vec3 at = shop->GetTransform().Position();
        const float distance = glm::distance(Flat(at), Flat(from));
        // Strictly less, so of two equally near shops the earlier in the list is kept.
        if (distance < best) {
            best = distance;
            nearest = at;
        }
    }
    return nearest;
}

std::optional<glm::vec3> GuideMarker::NearestAffordableZone(const glm::vec3& from, int money) const {
    std::optional<glm::vec3> nearest;
    float best = std::numeric_limits<float>::max();
    for (const auto& zone : _zones) {
        if (!zone || !zone->GetGameObject().ActiveInHierarchy()) continue;
        const Chunk* chunk = zone->GetChunk();
        if (!chunk || chunk->Activated()) continue;
        // Money already paid in counts: at a price of 500 with 350 paid, 150 in hand is enough and
        // 149 is not. A negative stored progress is taken as 0, so it can't raise the amount left
        // above the price.
        const long long left = static_cast<long long>(chunk->Price()) - std::max(chunk->MoneyProgress(), 0);
        if (money < left) continue;
        const glm::vec3 at = zone->GetTransform().Position();
        const float distance = glm::distance(Flat(at), Flat(from));
        if (distance < best) {
            best = distance;
            nearest = at;
        }
    }
    return nearest;
}

std::optional<glm::vec3> GuideMarker::AffordableRifleShop(int money) const {
    const RifleShop* shop = RifleShop::Instance();
    const AimingController* aiming = AimingController::Instance();
    if (!shop || !aiming) return std::nullopt;
    const engine::PreferenceStore& store = engine::Preferences::Of(GetWorld());
    for (const auto& rifle : aiming->Rifles()) {
        const RifleProperties* props = rifle ? rifle->Properties().get() : nullptr;
        // The first rifle that is unowned and affordable ends the search; which one it is makes no
        // difference, since the spot returned is the same for all of them.
        if (!props || store.GetInt(props->RifleName()) == 1 || money < props->Price()) continue;
        const RifleShopTrigger* spot = shop->GetGameObject().GetComponentInChildren<RifleShopTrigger>();
        return (spot ? spot->GetTransform() : shop->GetTransform()).Position();
    }
    return std::nullopt;
}

void GuideMarker::LateUpdate() {
    // Looked up again only when the one held is gone, since the lookup walks the scene.
    if (!_hunter)
        if (engine::GameObject* hunter = GetWorld().FindWithTag("Player")) _hunter = &hunter->GetTransform();
    framework::DataManager* data = framework::DataManager::Instance();
    if (!_hunter || !data) {
        Hide();
        return;
    }
    const int meat = data->DataContainer().Meat();
    const int money = data->DataContainer().Money();
    // Must run before the choice below, so that a milestone reached this frame already rules out
    // its lead.
    NoteProgress(meat);

    const glm::vec3 hunter = _hunter->Position();
    std::optional<glm::vec3> to;
    Lead lead = Lead::None;
    // Each search overwrites `to`, and a wanted lead whose search finds nothing falls through to
    // the next. Any lead but None therefore comes with a point in `to`, which the dereference
    // below relies on.
    if (WantsButcher(meat) && (to = NearestButcher(hunter)))
        lead = Lead::Butcher;
    else if (!_areaDone && (to = NearestAffordableZone(hunter, money)))
        lead = Lead::Area;
    else if (!_rifleDone && (to = AffordableRifleShop(money)))
        lead = Lead::Rifle;
    _lead = lead;
    if (lead == Lead::None) {
        Hide();
        return;
    }
    _destination = *to;
    Show(hunter);
}

void GuideMarker::Show(const glm::vec3& hunter) {
    const glm::vec3 way = Flat(_destination) - Flat(hunter);
    const float distance = glm::length(way);
    if (engine::Transform* arrow = _arrow.Get()) {
        // Within this distance the arrow is hidden and only the pin remains. With a limit of zero
        // or more, the test also keeps the division below from a zero length.
        const bool far = distance > _arrivedWithin;
        arrow->GetGameObject().SetActive(far);
        if (far) {
            const glm::vec3 direction = way / distance;
            // With the hunter at the origin and the target at x 3, z 4, the distance is 5 and the
            // direction (0.6, 0.8), so an arrow distance of 1.6 puts it at x 0.96, z 1.28.
            arrow->SetPosition(
                {hunter.x + direction.x * _arrowDistance, 0.f, hunter.z + direction.z * _arrowDistance});
            // x comes before z because yaw is counted from the +z axis: a target straight along +z
            // gives 0 degrees, one along +x gives 90.
            arrow->SetEulerAngles({0.f, glm::degrees(std::atan2(direction.x, direction.z)), 0.f});
        }
    }
    if (engine::Transform* pin = _pin.Get()) {
        pin->GetGameObject().SetActive(true);
        const float time = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
        // Swings 0.25 either way, so a pin height of 3 moves between 2.75 and 3.25, about once
        // every 2.1 s.
        const float bob = 0.25f * std::sin(time * 3.f);
        pin->SetPosition({_destination.x, _pinHeight + bob, _destination.z});
        // A quarter turn per second, wrapped to stay under 360 degrees however long the game runs.
        pin->SetEulerAngles({0.f, std::fmod(time * 90.f, 360.f), 0.f});
    }
}

void GuideMarker::Hide() {
    // An arrow or pin not set in the scene is skipped, so either can be used alone.
    if (engine::Transform* arrow = _arrow.Get()) arrow->GetGameObject().SetActive(false);
    if (engine::Transform* pin = _pin.Get()) pin->GetGameObject().SetActive(false);
}

}  // namespace game
