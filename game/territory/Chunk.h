#pragma once
// One area of the map. Locked areas are bought by paying money into them step by step; the
// paid-in progress and the activation are stored under the area's ChunkID name, so open areas
// stay open across runs. Activation grows the area into view, shrinks its progress displays,
// drops the walls to open neighbours and starts its animal spawner.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Sprite.h"
#include "game/territory/ChunkBorder.h"
#include "game/territory/ChunkID.h"

namespace game {

class ChunkProgressCounter;
class Spawner;

class Chunk : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_price", &Chunk::_price)
            .Field("_curve", &Chunk::_curve)
            .Field("_activationDuration", &Chunk::_activationDuration)
            .Field("_moneyPerFrameMultiplier", &Chunk::_moneyPerFrameMultiplier)
            .Field("_icon", &Chunk::_icon)
            .Field("_chunkBorders", &Chunk::_chunkBorders)
            .Field("_counters", &Chunk::_counters)
            .Field("_spawner", &Chunk::_spawner)
            .Field("_radius", &Chunk::_radius)
            .Field("_chunkID", &Chunk::_chunkID);
    }

    const std::vector<ChunkBorder>& ChunkBorders() const { return _chunkBorders; }
    game::ChunkID ChunkID() const { return _chunkID; }
    float Radius() const { return _radius; }
    int Price() const { return _price; }
    /// The stored activation flag is 1.
    bool Activated() const;
    /// The money paid in so far, as stored.
    int MoneyProgress() const;
    void SetMoneyProgress(int value);
    Spawner* GetSpawner() const { return _spawner.Get(); }

    void Awake() override;

    /// One purchase step: moves the manager's rate times this chunk's multiplier from the
    /// money into the stored progress (all that is left when less remains).
    void DoProgress();
    /// The progress labels count from the progress before the last step to the stored one.
    void UpdateCounters();
    /// Activates with scaling (then `callback`), and returns any money paid beyond the price.
    void ProgressFinish(std::function<void()> callback);
    /// Stores the activation, shows the chunk (growing it when `withScaling`, then calling
    /// `callback`), shrinks its counters, starts its spawner and drops walls to open neighbours.
    void Activate(bool withScaling, std::function<void()> callback);
    /// Drops the walls to activated neighbours; at the map's edge only the trigger goes.
    void DisableBorderColliders();
    /// Puts the chunk's icon on its counters.
    void SetIcons();

private:
    std::string Key() const;
    /// Built once: the progress is read every frame by the labels and the guide, and the key is
    /// too long to be kept without the heap.
    const std::string& ProgressKey() const;

    int _price = 0;
    engine::AnimationCurve _curve;
    float _activationDuration = 1.f;
    int _moneyPerFrameMultiplier = 1;
    std::shared_ptr<engine::Sprite> _icon;
    std::vector<ChunkBorder> _chunkBorders;
    std::vector<engine::Ref<ChunkProgressCounter>> _counters;
    engine::Ref<Spawner> _spawner;
    float _radius = 25.f;
    game::ChunkID _chunkID = game::ChunkID::Main;
    mutable std::string _progressKey;

    int _moneyProgress = 0;
    int _previousProgress = 0;
};

}  // namespace game
