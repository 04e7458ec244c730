/*
 * Plays the game without a player by holding the joystick and tapping buttons: it hunts, sells
 * meat, opens areas and goes for better rifles. Each frame OnInput binds to the scene, observes
 * what changed, deals with an open panel, and with none open lets Decide pick a task and Perform
 * turn it into joystick axes. Bind has to succeed first, because the later steps use the handles
 * and the map it fills in. The tasks share one steering route, so Start wipes the route, target
 * and visit state whenever a task begins.
 */
#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "framework/data/DataManager.h"
#include "game/core/GroundPlane.h"
#include "game/core/IShop.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Animal.h"
#include "game/hunting/Layers.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleShop.h"
#include "game/hunting/RifleShopTrigger.h"
#include "game/hunting/RifleUiProps.h"
#include "game/hunting/ShopButton.h"
#include "game/territory/ButcherShop.h"
#include "game/territory/Chunk.h"
#include "game/territory/ChunkManager.h"
#include "game/territory/Spawner.h"
#include "game/territory/TriggerMoneyZone.h"
#include "game/territory/WinScreen.h"

namespace game {
namespace {

// Used both for building the map and for steering, so planned routes and the walk along them
// reckon with the same layer.
constexpr int kObstacleMask = 1 << Layers::Obstacle;
// Walks up to an animal until it is this fraction of the rifle's range away, so that a step
// of the animal does not take it out of range at once.
constexpr float kApproach = 0.7f;
// Standing without aiming this long means nothing is in range any more.
constexpr double kLookAround = 0.6;
// For choosing what to hunt: the hunter's running speed, the seconds of a kill besides the
// shots, and the share of a walk counted against one kill.
constexpr float kWalkSpeed = 5.f;
constexpr float kKillOverhead = 0.8f;
constexpr float kWalkShare = 0.3f;
// An animal not shot within this time is left alone for a while (out of reach behind
// something, or fleeing).
constexpr double kTargetTimeout = 25.0;
constexpr double kSkipSeconds = 20.0;
// An animal moves while it is being approached, so the route to it is planned again this often
// rather than every frame.
constexpr double kRouteInterval = 0.5;
// With nothing left to buy, meat is taken to the butcher once this much is carried.
constexpr int kCarryLimit = 100;
// Time allowed for the other tasks before the bot thinks again.
constexpr double kTaskTimeout = 90.0;
// Standing in a trigger volume this long without its effect means its enter notice came
// before the bot wanted it: walk out and in again.
constexpr double kReenterSeconds = 1.5;
// Added to a volume's Extent to place the exit point, so that the hunter ends up clear of the
// volume and the next entry counts as a new one.
constexpr float kExitGap = 2.5f;
// How near the end of a route counts as there when walking to a fixed place; a hunt stops at
// shooting distance instead.
constexpr float kArrival = 0.4f;
// A panel has finished growing this long after it counts as open; a screen's continue button
// is tapped once the screen has shown this long.
constexpr double kPanelSettle = 0.4;
constexpr double kScreenWait = 2.5;
// Taps one shop visit may take before the bot closes the panel whatever it shows.
constexpr int kMaxShopTaps = 12;
// A visit that did not equip the rifle it went for is not repeated for this long.
constexpr double kRifleRetrySeconds = 120.0;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(Flat(a - b));
}

/// The volume's centre on the ground.
glm::vec3 VolumeCentre(const engine::Collider& volume) {
    return Flat(volume.GetTransform().TransformPoint(volume.LocalShape().center));
}

/// Whether `point` lies over the volume's footprint.
bool Inside(const engine::Collider& volume, const glm::vec3& point) {
    // The point is taken into the volume's own space, so rotation and scale are already undone and
    // the unscaled shape sizes can be compared directly. Height is ignored in both branches. A box
    // of size.x 4 reaches from -2 to 2 around its centre, edges included.
    const engine::ColliderShape shape = volume.LocalShape();
    glm::vec3 local = volume.GetTransform().InverseTransformPoint(point) - shape.center;
    if (shape.kind != engine::ShapeKind::Box) {
        local.y = 0.f;
        return glm::length(local) <= shape.radius;
    }
    return std::fabs(local.x) <= shape.size.x * 0.5f && std::fabs(local.z) <= shape.size.z * 0.5f;
}

/// Half the volume's widest side on the ground.
float Extent(const engine::Collider& volume) {
    // Works in world units, unlike Inside, so the scale has to be applied here. A box of size 4 by
    // 2 with scale 1.5 on x and 1 on z gives 0.5 * max(6, 2) = 3. Any other shape uses its radius
    // times the larger ground scale.
    const engine::ColliderShape shape = volume.LocalShape();
    const glm::vec3 scale = volume.GetTransform().LossyScale();
    if (shape.kind != engine::ShapeKind::Box) return shape.radius * std::max(scale.x, scale.z);
    return 0.5f * std::max(shape.size.x * scale.x, shape.size.z * scale.z);
}

const char* TaskName(AutoplayBot::Task task) {
    switch (task) {
        case AutoplayBot::Task::Hunt:
            return "hunt";
        case AutoplayBot::Task::Sell:
            return "sell";
        case AutoplayBot::Task::BuyArea:
            return "buy area";
        case AutoplayBot::Task::VisitShop:
            return "rifle shop";
        case AutoplayBot::Task::None:
            break;
    }
    return "none";
}

}  // namespace

AutoplayBot::AutoplayBot(engine::World& world) : _world(world), _steering(world, kObstacleMask) {}

// The summary is built from values Observe has stored, so logging it here does not need the
// scene's objects to be still there.
AutoplayBot::~AutoplayBot() {
    engine::Log::Info(Summary());
}

std::string AutoplayBot::Summary() const {
    return "autoplay: " + std::to_string(_areasOpened) + " areas opened, " + std::to_string(_kills) +
           " kills, money " + std::to_string(_money) + ", meat " + std::to_string(_meat) + ", rifle " +
           (_equipped.empty() ? "none" : _equipped) + ", " + std::to_string(_openAreas) + " of " +
           std::to_string(_areaCount) + " areas open";
}

double AutoplayBot::Now() const {
    return _world.GetTime().TimeSinceStart();
}

std::string AutoplayBot::Minute() const {
    char text[32];
    std::snprintf(text, sizeof text, "minute %.1f", Now() / 60.0);
    return text;
}

glm::vec3 AutoplayBot::HunterPosition() const {
    return _aiming->GetTransform().Position();
}

// Null until an aiming controller is bound, and also while that controller has no rifle; callers
// must test for it.
const RifleProperties* AutoplayBot::EquippedRifle() const {
    const Rifle* rifle = _aiming ? _aiming->CurrentRifle() : nullptr;
    return rifle ? rifle->Properties().get() : nullptr;
}

// Ownership is kept in the preferences under the rifle's name, where 1 means owned; a missing
// entry reads as 0, not owned.
bool AutoplayBot::Owned(const RifleProperties& rifle) const {
    return engine::Preferences::Of(_world).GetInt(rifle.RifleName(), 0) == 1;
}

std::vector<std::shared_ptr<RifleProperties>> AutoplayBot::ShopRifles() const {
    std::vector<std::shared_ptr<RifleProperties>> rifles;
    // The shop only gives the page now showing, so this goes back to the first page and then
    // forward. The result has the same order whichever page is open, and pages without properties
    // are left out. It is empty without a shop or a current page.
    const RifleUiProps* page = _shop ? _shop->Current() : nullptr;
    if (!page) return rifles;
    while (page->Previous())
        page = page->Previous();
    for (; page; page = page->Next())
        if (page->Properties()) rifles.push_back(page->Properties());
    return rifles;
}

// Scene ------------------------------------------------------------------------------------------

bool AutoplayBot::Bind() {
    if (_manager && _aiming) return true;
    // Observe reads money and meat through the data manager, so binding waits for it. All the
    // tests come before the first assignment: a failed attempt changes nothing and is simply
    // repeated next frame.
    if (!framework::DataManager::Instance()) return false;
    ChunkManager* manager = ChunkManager::Instance();
    AimingController* aiming = AimingController::Instance();
    if (!manager || !aiming) return false;
    _manager = manager;
    _aiming = aiming;
    _map.Build(*manager, _world.GetSystem<engine::PhysicsWorld>(), kObstacleMask);

    _zones.clear();
    for (TriggerMoneyZone* zone : _world.FindObjectsOfType<TriggerMoneyZone>(true)) {
        Chunk* chunk = zone->GetChunk();
        auto* volume = zone->GetComponent<engine::Collider>();
        if (chunk && volume) _zones.push_back({chunk, volume});
    }

    _butchers.clear();
    // Zero stands for no rate found yet. The first butcher with a nonzero rate sets the one figure
    // Decide uses for the worth of the meat carried, and at zero it never chooses to sell.
    _exchangeRate = 0;
    for (ButcherShop* butcher : _world.FindObjectsOfType<ButcherShop>()) {
        auto* volume = butcher->GetComponent<engine::Collider>();
        if (!volume) continue;
        _butchers.emplace_back(volume);
        if (_exchangeRate == 0) _exchangeRate = butcher->Rate();
    }

    _shop = RifleShop::Instance();
    const RifleShopTrigger* spot = _world.FindObjectOfType<RifleShopTrigger>();
    _shopSpot = spot ? spot->GetComponent<engine::Collider>() : nullptr;
    _shopClose = _shopSelect = _shopLeft = _shopRight = nullptr;
    _otherShops.clear();
    for (ShopButton* shopButton : _world.FindObjectsOfType<ShopButton>(true)) {
        auto* button = shopButton->GetComponent<engine::Button>();
        IShop* shop = shopButton->Shop();
        if (!button || !shop) continue;
        const ShopAction action = shopButton->Action();
        // Buttons are sorted by the shop they belong to. For the rifle shop all four roles are
        // kept, since the bot turns pages and selects there; for any other shop only the close
        // button matters. Without a rifle shop every button counts as belonging to another one.
        if (shop != static_cast<IShop*>(_shop.Get())) {
            if (action == ShopAction::CloseShop) _otherShops.push_back({shop, button});
            continue;
        }
        switch (action) {
            case ShopAction::CloseShop:
                _shopClose = button;
                break;
            case ShopAction::Select:
                _shopSelect = button;
                break;
            case ShopAction::MoveLeft:
                _shopLeft = button;
                break;
            case ShopAction::MoveRight:
                _shopRight = button;
                break;
        }
    }
    _screens.clear();
    for (WinScreen* screen : _world.FindObjectsOfType<WinScreen>(true)) {
        if (engine::Button* button = screen->ContinueButton()) _screens.push_back({screen, button});
    }

    _task = Task::None;
    // This points into _zones, which was refilled above, so the old pointer must not survive a new
    // binding.
    _zone = nullptr;
    _target.Reset();
    _steering.ClearRoute();
    _boundFrame = _world.GetTime().FrameCount();
    // An empty list tells Observe that its next pass is the first one for this scene, to be taken
    // as the starting state and not as news.
    _wasOpen.clear();
    return true;
}

void AutoplayBot::Observe() {
    const framework::DataContainer& data = framework::DataManager::Instance()->DataContainer();
    _money = data.Money();
    _meat = data.Meat();
    _areaCount = _map.AreaCount();
    _openAreas = _map.OpenCount();

    // The first pass after binding only records what is already open or dead. Without this, areas
    // open from the start would be logged and counted as the bot's progress.
    const bool first = _wasOpen.empty();
    _wasOpen.resize(static_cast<size_t>(_map.AreaCount()), true);
    for (int area = 0; area < _map.AreaCount(); ++area) {
        const Chunk* chunk = _map.AreaChunk(area);
        const bool open = chunk && chunk->Activated();
        if (open && !first && !_wasOpen[static_cast<size_t>(area)]) {
            ++_areasOpened;
            engine::Log::Info("autoplay: " + Minute() + ": area " + engine::EnumToString(chunk->ChunkID()) +
                              " opened (price " + std::to_string(chunk->Price()) + ")");
        }
        _wasOpen[static_cast<size_t>(area)] = open;

        const Spawner* spawner = chunk ? chunk->GetSpawner() : nullptr;
        if (!spawner) continue;
        for (const auto& animal : spawner->Animals()) {
            if (!animal) continue;
            // A new entry starts as false. A kill is counted on the change from alive to dead and
            // the state is stored right after, so a body lying around for many frames counts once,
            // while an animal that comes back to life can be counted again.
            bool& wasDead = _wasDead[animal.Get()];
            if (animal->IsDead() && !wasDead && !first) ++_kills;
            wasDead = animal->IsDead();
        }
    }

    for (const auto& rifle : ShopRifles()) {
        const bool owned = Owned(*rifle);
        // The first sight of a rifle stores its state without a message, so rifles owned before
        // the run are not reported as bought; only a later change from not owned to owned is
        // logged.
        auto [known, added] = _wasOwned.try_emplace(rifle->RifleName(), owned);
        if (!added && owned && !known->second)
            engine::Log::Info("autoplay: " + Minute() + ": rifle " + rifle->RifleName() + " bought (price " +
                              std::to_string(rifle->Price()) + ")");
        known->second = owned;
    }
    const RifleProperties* equipped = EquippedRifle();
    const std::string name = equipped ? equipped->RifleName() : "";
    // With an empty previous name this is the first rifle seen, which is no change worth logging.
    if (name != _equipped && !_equipped.empty())
        engine::Log::Info("autoplay: " + Minute() + ": rifle " + name + " equipped");
    _equipped = name;
}

// Frame ------------------------------------------------------------------------------------------

void AutoplayBot::OnInput(engine::World& world) {
    engine::Input& input = world.GetInput();
    // Comes before every early return below, so taps are fed on each frame, also while nothing is
    // bound or a panel holds up the tasks.
    _taps.Feed(input, Now());
    if (!Bind()) return;
    // The scene's first-frame calls (stored defaults, opened areas) run after this phase.
    if (world.GetTime().FrameCount() <= _boundFrame) {
        input.HoldJoystick(std::nullopt);
        return;
    }
    Observe();
    // Panels come before tasks: while one is open the joystick is let go and Decide does not run,
    // so the current task stays as it is until the panel has closed.
    if (HandlePanels(input)) {
        input.HoldJoystick(std::nullopt);
        return;
    }
    Decide();
    input.HoldJoystick(Perform());
}

// Returns true while a panel or screen is up. The first one found takes the whole frame and the
// rest wait their turn. A time of -1 means not showing; it is set back whenever the panel is gone,
// so each opening waits its full delay before the first tap.
bool AutoplayBot::HandlePanels(engine::Input& input) {
    const double now = Now();
    for (Screen& screen : _screens) {
        if (!screen.screen || !screen.screen->GetGameObject().ActiveInHierarchy()) {
            screen.shownSince = -1.0;
            continue;
        }
        if (screen.shownSince < 0.0) screen.shownSince = now;
        if (now - screen.shownSince >= kScreenWait && screen.button) _taps.Tap(input, *screen.button, now);
        return true;
    }
    for (CloseButton& close : _otherShops) {
        if (!close.shop || !close.shop->IsInShop()) {
            close.openSince = -1.0;
            continue;
        }
        // Nothing to do there: closed once the panel has grown.
        if (close.openSince < 0.0) close.openSince = now;
        if (now - close.openSince >= kPanelSettle && close.button) _taps.Tap(input, *close.button, now);
        return true;
    }
    return HandleRifleShop(input);
}

bool AutoplayBot::HandleRifleShop(engine::Input& input) {
    // The tap count and opening time belong to one visit, so they start again once the shop is
    // closed.
    if (!_shop || !_shop->IsInShop()) {
        _shopOpenSince = -1.0;
        _shopTaps = 0;
        return false;
    }
    const double now = Now();
    if (_shopOpenSince < 0.0) _shopOpenSince = now;
    if (now - _shopOpenSince < kPanelSettle || _taps.Busy(now)) return true;

    // Worked out afresh before each tap instead of being taken from _shopGoal, so the choice
    // follows the money and ownership left by the tap before.
    const std::optional<Purchase> wanted = NextRifle();
    const bool buying = wanted && wanted->cost <= _money && _shopTaps < kMaxShopTaps;
    const RifleUiProps* page = _shop->Current();
    // Closing is the default. It stands when nothing affordable is wanted, when the tap limit is
    // reached, or when the wanted rifle's page is showing but its select button cannot be pressed,
    // so that the visit comes to an end.
    engine::Button* button = _shopClose.Get();
    if (buying && page && page->Properties()) {
        if (page->Properties() == wanted->rifle) {
            if (_shopSelect && _shopSelect->IsInteractable()) button = _shopSelect.Get();
        } else {
            // The wanted rifle's page lies to the right when it comes later in the chain.
            bool later = false;
            for (const RifleUiProps* next = page->Next(); next; next = next->Next())
                later = later || next->Properties() == wanted->rifle;
            button = later ? _shopRight.Get() : _shopLeft.Get();
        }
    }
    if (!button) return true;
    if (_taps.Tap(input, *button, now)) ++_shopTaps;
    // Decide reads this only after the shop has closed, because HandlePanels keeps it from running
    // until then.
    if (button == _shopClose.Get()) _shopDone = true;
    return true;
}

// Decisions --------------------------------------------------------------------------------------

std::optional<AutoplayBot::Purchase> AutoplayBot::NextRifle() const {
    if (!_shop || !_shopSpot || Now() < _rifleRetryAt) return std::nullopt;
    // A negative area means the shop's spot touches no open area, so the bot could not walk there
    // yet.
    if (_map.OpenAreaAt(VolumeCentre(*_shopSpot), Extent(*_shopSpot)) < 0) return std::nullopt;
    const RifleProperties* equipped = EquippedRifle();
    // Price serves as the measure of a better rifle: anything at or below the equipped one's price
    // is passed over. With 200 equipped, 300 and 500 owned and 800 for sale, the result is the 500
    // one at cost 0, as an owned rifle only has to be selected. Only when no better one is owned
    // does the cheapest for sale count.
    const int floor = equipped ? equipped->Price() : 0;
    std::shared_ptr<RifleProperties> bestOwned;
    std::shared_ptr<RifleProperties> cheapest;
    for (const auto& rifle : ShopRifles()) {
        if (rifle->Price() <= floor) continue;
        if (Owned(*rifle)) {
            if (!bestOwned || rifle->Price() > bestOwned->Price()) bestOwned = rifle;
        } else if (!cheapest || rifle->Price() < cheapest->Price()) {
            cheapest = rifle;
        }
    }
    if (bestOwned) return Purchase{Task::VisitShop, 0, nullptr, bestOwned};
    if (cheapest) return Purchase{Task::VisitShop, cheapest->Price(), nullptr, cheapest};
    return std::nullopt;
}

std::optional<AutoplayBot::Purchase> AutoplayBot::NextPurchase() const {
    std::optional<Purchase> best;
    const glm::vec3 position = HunterPosition();
    float bestDistance = std::numeric_limits<float>::max();
    for (const Zone& zone : _zones) {
        if (!zone.chunk || !zone.volume || zone.chunk->Activated()) continue;
        const glm::vec3 centre = VolumeCentre(*zone.volume);
        // A zone straddling the wall is reached from its open side.
        if (_map.OpenAreaAt(centre, Extent(*zone.volume)) < 0) continue;
        // Money already paid in counts: a price of 500 with 120 paid leaves 380. The clamp keeps
        // an overpaid zone at 0. Between equal costs the nearer zone wins.
        const int cost = std::max(zone.chunk->Price() - zone.chunk->MoneyProgress(), 0);
        const float distance = FlatDistance(position, centre);
        if (!best || cost < best->cost || (cost == best->cost && distance < bestDistance)) {
            best = Purchase{Task::BuyArea, cost, &zone, nullptr};
            bestDistance = distance;
        }
    }
    std::optional<Purchase> rifle = NextRifle();
    // The rifle must be strictly cheaper; at the same cost the area is bought first.
    if (rifle && (!best || rifle->cost < best->cost)) return rifle;
    return best;
}

void AutoplayBot::Decide() {
    const double now = Now();
    bool done = false;
    switch (_task) {
        case Task::BuyArea:
            // Running out of money ends the task only while the price is not fully paid. Once it
            // is, the bot keeps standing there until the area counts as activated.
            done = !_area || _area->Activated() || (_money <= 0 && _area->MoneyProgress() < _area->Price());
            break;
        case Task::Sell:
            done = _meat <= 0;
            break;
        case Task::VisitShop:
            done = _shopDone;
            break;
        case Task::Hunt:
            // A hunt gives way to anything else whenever the rifle is not busy.
            if (_standing && _aiming->IsAiming()) return;
            done = true;
            break;
        case Task::None:
            done = true;
            break;
    }
    // A hunt never gets this far undecided, so the limit only concerns the other tasks; hunts have
    // their own limit per animal in Hunt.
    if (!done && now - _taskStart > kTaskTimeout) {
        engine::Log::Info("autoplay: " + Minute() + ": gave up on " + TaskName(_task));
        done = true;
    }
    if (!done) return;
    if (_task == Task::VisitShop && _shopGoal) {
        const RifleProperties* equipped = EquippedRifle();
        if (!equipped || equipped->RifleName() != _shopGoal->RifleName()) {
            // Asking again at once would only walk the same loop.
            engine::Log::Info("autoplay: " + Minute() + ": rifle " + _shopGoal->RifleName() +
                              " was not equipped");
            _rifleRetryAt = now + kRifleRetrySeconds;
        }
    }

    const std::optional<Purchase> next = NextPurchase();
    if (next && _money >= next->cost) {
        _zone = next->zone;
        _area = next->zone ? next->zone->chunk : nullptr;
        _shopGoal = next->rifle;
        Start(next->task);
        return;
    }
    // Meat keeps; it is sold when it pays for the next purchase, or (with nothing left to buy)
    // once there is a fair load of it.
    const bool sell =
        next ? _money + static_cast<int64_t>(_meat) * _exchangeRate >= next->cost : _meat >= kCarryLimit;
    if (!_butchers.empty() && _exchangeRate > 0 && _meat > 0 && sell) {
        Start(Task::Sell);
        return;
    }
    // The hunt under way goes on.
    if (_task != Task::Hunt) Start(Task::Hunt);
}

void AutoplayBot::Start(Task task) {
    _task = task;
    _taskStart = Now();
    _steering.ClearRoute();
    _standing = false;
    _target.Reset();
    _shopDone = false;
    _visit = Visit{};
    if (task == Task::Sell) _visit.volume = NearestButcher();
    if (task == Task::VisitShop) _visit.volume = _shopSpot;
}

// False means there is no way there, and the old route is dropped so that the hunter does not go
// on along it. sameGoal marks a fresh plan for a goal already being walked to, which updates the
// route instead of setting a new one.
bool AutoplayBot::RouteTo(const glm::vec3& to, bool sameGoal) {
    std::optional<std::vector<glm::vec3>> route = _map.Route(HunterPosition(), to);
    if (!route) {
        _steering.ClearRoute();
        return false;
    }
    if (sameGoal)
        _steering.UpdateRoute(std::move(*route));
    else
        _steering.SetRoute(std::move(*route));
    return true;
}

// Tasks ------------------------------------------------------------------------------------------

std::optional<glm::vec2> AutoplayBot::Perform() {
    switch (_task) {
        case Task::Hunt:
            return Hunt();
        case Task::Sell:
        case Task::VisitShop:
            return WalkInto(_visit);
        case Task::BuyArea:
            return BuyArea();
        case Task::None:
            break;
    }
    return std::nullopt;
}

engine::Collider* AutoplayBot::NearestButcher() const {
    engine::Collider* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& volume : _butchers) {
        if (!volume) continue;
        // Compares the walking route, not the straight line, so a butcher behind a wall is not
        // taken for near. One without a route is skipped, and the result is null if none can be
        // reached.
        const std::optional<float> length = _map.RouteLength(HunterPosition(), VolumeCentre(*volume));
        if (length && *length < best) {
            nearest = volume.Get();
            best = *length;
        }
    }
    return nearest;
}

Animal* AutoplayBot::BestAnimal(const RifleProperties& rifle) const {
    const double now = Now();
    const glm::vec3 position = HunterPosition();
    Animal* chosen = nullptr;
    float best = 0.f;
    for (int area = 0; area < _map.AreaCount(); ++area) {
        const Chunk* chunk = _map.AreaChunk(area);
        const Spawner* spawner = chunk && chunk->Activated() ? chunk->GetSpawner() : nullptr;
        if (!spawner) continue;
        for (const auto& animal : spawner->Animals()) {
            if (!animal || animal->IsDead() || !animal->GetGameObject().ActiveInHierarchy()) continue;
            const auto skip = _skipUntil.find(animal.Get());
            if (skip != _skipUntil.end() && now < skip->second) continue;
            const std::optional<float> length = _map.RouteLength(position, animal->GetTransform().Position());
            if (!length) continue;
            // Meat per second of hunting it: the shots it takes, the lock-on and the meat's
            // flight, and a share of the walk there (a herd gives several kills per walk).
            const float shots =
                std::ceil(std::max(animal->Health(), 0.01f) / std::max(rifle.DamagePoints(), 0.01f));
            const float walk = std::max(*length - rifle.FireRange() * kApproach, 0.f) / kWalkSpeed;
            const float meat = animal->AnimalProperties()
                                   ? static_cast<float>(animal->AnimalProperties()->TotalMeatPoints())
                                   : 1.f;
            const float score = meat / (shots * rifle.AimingTime() + kKillOverhead + walk * kWalkShare);
            // As best starts at 0, an animal that gives no meat is never chosen.
            if (score > best) {
                chosen = animal.Get();
                best = score;
            }
        }
    }
    return chosen;
}

std::optional<glm::vec2> AutoplayBot::Hunt() {
    const double now = Now();
    if (_standing) {
        if (_aiming->IsAiming()) _lastAim = now;
        // Standing goes on for a short while after the last aiming, which leaves room to lock on
        // to the next animal in range. After that the target is dropped and a new one is chosen in
        // this same call.
        if (now - _lastAim < kLookAround) return std::nullopt;
        _standing = false;
        _target.Reset();
    }
    const RifleProperties* rifle = EquippedRifle();
    if (!rifle) return std::nullopt;
    Animal* target = _target.Get();
    if (!target || target->IsDead() || !target->GetGameObject().ActiveInHierarchy()) {
        target = BestAnimal(*rifle);
        _target = target;
        _targetSince = now;
        // Due at once, so the first route to the new target is planned further down in this call.
        _nextRoute = now;
        _steering.ClearRoute();
        if (!target) return std::nullopt;
    }
    const glm::vec3 at = target->GetTransform().Position();
    const float stop = rifle->FireRange() * kApproach;
    // Tested before the time limit, so an animal that has just come into range is shot at and not
    // put aside. Setting _lastAim here gives the rifle its full time to start aiming.
    if (FlatDistance(HunterPosition(), at) <= stop) {
        _standing = true;
        _lastAim = now;
        _steering.ClearRoute();
        return std::nullopt;
    }
    if (now - _targetSince > kTargetTimeout) {
        _skipUntil[target] = now + kSkipSeconds;
        _target.Reset();
        return std::nullopt;
    }
    if (now >= _nextRoute) {
        _nextRoute = now + kRouteInterval;
        // A new target has cleared the route, so its first plan is set as new and the later ones
        // update it. An animal that cannot be reached is put aside, or BestAnimal could choose it
        // again on the next frame.
        if (!RouteTo(at, _steering.HasRoute())) {
            _skipUntil[target] = now + kSkipSeconds;
            _target.Reset();
            return std::nullopt;
        }
    }
    return _steering.Steer(HunterPosition(), stop);
}

std::optional<glm::vec2> AutoplayBot::WalkInto(Visit& visit) {
    if (!visit.volume) return std::nullopt;
    const engine::Collider& volume = *visit.volume;
    const double now = Now();
    const glm::vec3 position = HunterPosition();
    const bool inside = Inside(volume, position);
    if (visit.leaving) {
        // On the way out the steering has the say until it has nothing more to give and the hunter
        // is outside; only then is the route cleared, so that one back to the centre is planned
        // below.
        const std::optional<glm::vec2> axes = _steering.Steer(position, kArrival);
        if (axes || inside) return axes;
        // Out: back in.
        visit.leaving = false;
        _steering.ClearRoute();
    }
    if (inside) {
        if (visit.insideSince < 0.0) visit.insideSince = now;
        // Entering at second 10 without effect, the hunter turns to leave at 11.5. Until then an
        // empty result keeps him standing, which gives the trigger time to act.
        if (now - visit.insideSince < kReenterSeconds) return std::nullopt;
        visit.leaving = true;
        visit.insideSince = -1.0;
        RouteTo(ExitPoint(volume));
        return _steering.Steer(position, kArrival);
    }
    visit.insideSince = -1.0;
    if (!_steering.HasRoute()) RouteTo(VolumeCentre(volume));
    return _steering.Steer(position, kArrival);
}

glm::vec3 AutoplayBot::ExitPoint(const engine::Collider& volume) const {
    const glm::vec3 centre = VolumeCentre(volume);
    const float reach = Extent(volume) + kExitGap;
    // Preferably towards the middle of the area the volume stands in; else the free way out
    // nearest to that.
    const int area = _map.OpenAreaAt(centre, Extent(volume));
    glm::vec3 preferred = area >= 0 ? Flat(_map.AreaCentre(area) - centre) : glm::vec3(0.f);
    // A volume right at the area's centre, or in no open area, gives no direction. Normalizing a
    // zero vector would divide by zero, so a fixed direction is used.
    preferred = glm::length(preferred) > 0.f ? glm::normalize(preferred) : glm::vec3(0.f, 0.f, -1.f);
    const glm::vec3 position = HunterPosition();
    for (int i = 0; i < 8; ++i) {
        // Tries the preferred way first and then turns away from it on alternating sides: 0, 45,
        // -45, 90, -90, 135, -135 and 180 degrees. The first point that is free and in free line
        // from the hunter is therefore the one with the smallest turn. If none fits, the preferred
        // direction is used untested.
        const float angle = glm::radians(45.f * static_cast<float>((i + 1) / 2) * (i % 2 == 1 ? 1.f : -1.f));
        const glm::vec3 way(preferred.x * std::cos(angle) - preferred.z * std::sin(angle), 0.f,
                            preferred.x * std::sin(angle) + preferred.z * std::cos(angle));
        const glm::vec3 point = centre + way * reach;
        if (_map.Free(point) && _map.FreeLine(position, point)) return point;
    }
    return centre + preferred * reach;
}

std::optional<glm::vec2> AutoplayBot::BuyArea() {
    if (!_zone || !_zone->volume) return std::nullopt;
    const glm::vec3 position = HunterPosition();
    // Standing in the zone pays in, step by step.
    if (Inside(*_zone->volume, position)) return std::nullopt;
    // The zone does not move, so one route is enough; it is planned again only when the steering
    // has none left and the hunter is still outside.
    if (!_steering.HasRoute()) RouteTo(VolumeCentre(*_zone->volume));
    return _steering.Steer(position, kArrival);
}

}  // namespace game
