#pragma once
// The bot behind `--autoplay`: plays the game scene as a player would, only through the input a
// player has. It holds the joystick each frame (released to stand still) and taps interface
// buttons with the pointer. It hunts by walking up to the live animal that pays the most meat
// for the time it takes until it is within the equipped rifle's range, and standing while the
// aiming fires; sells its meat at the nearest butcher once the meat covers the next purchase;
// buys the cheapest area or better rifle it can afford: an area by standing in its purchase zone
// until it is paid, a rifle by walking into the rifle shop and tapping through its panel. It
// dismisses the win screen with its continue button and closes any other shop that opens. It
// reads the game's state and never writes it; its only randomness is the world's, so a seeded
// headless run repeats exactly. Its slot runs it after the input back ends and before the UI
// system, wherever it is added, so that the UI sees its input in the same frame.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "game/autoplay/AutoplayMap.h"
#include "game/autoplay/AutoplaySteering.h"
#include "game/autoplay/AutoplayTaps.h"

namespace engine {
class Button;
class Collider;
class Input;
class World;
}  // namespace engine

namespace game {

class AimingController;
class Animal;
class Chunk;
class ChunkManager;
class IShop;
class RifleProperties;
class RifleShop;
class WinScreen;

class AutoplayBot : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::LateInput;
    enum class Task { None, Hunt, Sell, BuyArea, VisitShop };

    explicit AutoplayBot(engine::World& world);
    /// Writes the run's summary line.
    ~AutoplayBot() override;

    void OnInput(engine::World& world) override;

    Task CurrentTask() const { return _task; }
    /// The area being bought while the task is BuyArea.
    Chunk* AreaInPurchase() const { return _task == Task::BuyArea ? _area.Get() : nullptr; }
    int Kills() const { return _kills; }
    int AreasOpened() const { return _areasOpened; }
    /// "autoplay: N areas opened, N kills, money N, meat N, rifle NAME, N of N areas open".
    std::string Summary() const;

private:
    /// A purchase zone: the area it sells and its volume.
    struct Zone {
        engine::Ref<Chunk> chunk;
        engine::Ref<engine::Collider> volume;
    };
    struct Purchase {
        Task task = Task::None;
        int cost = 0;
        const Zone* zone = nullptr;
        std::shared_ptr<RifleProperties> rifle;
    };
    /// Walking into a trigger volume so that its enter notice fires: out and in again when
    /// standing in it changed nothing.
    struct Visit {
        engine::Ref<engine::Collider> volume;
        bool leaving = false;
        double insideSince = -1.0;
    };
    /// The close button of a shop the bot has no use for.
    struct CloseButton {
        engine::Ref<IShop> shop;
        engine::Ref<engine::Button> button;
        double openSince = -1.0;
    };
    struct Screen {
        engine::Ref<WinScreen> screen;
        engine::Ref<engine::Button> button;
        double shownSince = -1.0;
    };

    /// Finds the game scene's pieces once they exist (again after a reload); false until then.
    bool Bind();
    /// Counts kills, opened areas and rifles bought and equipped, logging the milestones; the
    /// first look after binding only takes note.
    void Observe();
    /// Taps through open panels and screens; true while one needs the bot's attention.
    bool HandlePanels(engine::Input& input);
    bool HandleRifleShop(engine::Input& input);
    void Decide();
    void Start(Task task);
    std::optional<glm::vec2> Perform();
    std::optional<glm::vec2> Hunt();
    std::optional<glm::vec2> WalkInto(Visit& visit);
    std::optional<glm::vec2> BuyArea();
    /// A free point just outside the volume, to walk out to before walking in again.
    glm::vec3 ExitPoint(const engine::Collider& volume) const;

    /// The cheapest thing to buy next: a reachable locked area (its price less what is paid
    /// in) or a rifle better than the equipped one (nothing for one already owned).
    std::optional<Purchase> NextPurchase() const;
    std::optional<Purchase> NextRifle() const;
    /// The live animal of an open area that yields the most meat per second of hunting it with
    /// `rifle`, walk included; none when no animal can be reached.
    Animal* BestAnimal(const RifleProperties& rifle) const;
    /// The butcher's volume nearest by the way there.
    engine::Collider* NearestButcher() const;
    /// Sets the steering's route to `to`; false when no open way leads there.
    bool RouteTo(const glm::vec3& to, bool sameGoal = false);

    glm::vec3 HunterPosition() const;
    const RifleProperties* EquippedRifle() const;
    std::vector<std::shared_ptr<RifleProperties>> ShopRifles() const;
    bool Owned(const RifleProperties& rifle) const;
    double Now() const;
    std::string Minute() const;

    engine::World& _world;
    AutoplayMap _map;
    AutoplaySteering _steering;
    AutoplayTaps _taps;

    // The game scene's pieces.
    engine::Ref<ChunkManager> _manager;
    engine::Ref<AimingController> _aiming;
    std::vector<engine::Ref<engine::Collider>> _butchers;
    int _exchangeRate = 0;
    engine::Ref<RifleShop> _shop;
    engine::Ref<engine::Collider> _shopSpot;
    engine::Ref<engine::Button> _shopClose;
    engine::Ref<engine::Button> _shopSelect;
    engine::Ref<engine::Button> _shopLeft;
    engine::Ref<engine::Button> _shopRight;
    std::vector<CloseButton> _otherShops;
    std::vector<Screen> _screens;
    std::vector<Zone> _zones;
    int64_t _boundFrame = -1;

    // The task under way.
    Task _task = Task::None;
    double _taskStart = 0.0;
    engine::Ref<Chunk> _area;
    const Zone* _zone = nullptr;
    Visit _visit;
    bool _shopDone = false;
    std::shared_ptr<RifleProperties> _shopGoal;
    double _rifleRetryAt = 0.0;
    double _shopOpenSince = -1.0;
    int _shopTaps = 0;
    engine::Ref<Animal> _target;
    double _targetSince = 0.0;
    bool _standing = false;
    double _lastAim = 0.0;
    double _nextRoute = 0.0;
    std::unordered_map<const Animal*, double> _skipUntil;

    // What happened, for the milestones and the summary.
    std::vector<bool> _wasOpen;
    std::unordered_map<const Animal*, bool> _wasDead;
    std::unordered_map<std::string, bool> _wasOwned;
    std::string _equipped;
    int _kills = 0;
    int _areasOpened = 0;
    int _money = 0;
    int _meat = 0;
    int _openAreas = 0;
    int _areaCount = 0;
};

}  // namespace game
