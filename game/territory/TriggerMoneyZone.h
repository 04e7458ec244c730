#pragma once
// A locked chunk's purchase zone: a trigger volume on the ground with an outline. While the
// hunter stands in it, every physics step pays money into the chunk until its price is reached;
// the next step opens the chunk, hides the counter and shrinks the outline away. A zone without
// a chunk, or whose chunk is already open, switches its volume off and hides its outline.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class Chunk;
class ChunkProgressCounter;

class TriggerMoneyZone final : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_chunk", &TriggerMoneyZone::_chunk)
            .Field("_outline", &TriggerMoneyZone::_outline)
            .Field("_chunkProgress", &TriggerMoneyZone::_chunkProgress);
    }

    /// Shows the chunk's price and stored progress on the counter; an inert zone turns off.
    void Start() override;
    /// The hunter entering a zone still for sale brings up the counter.
    void OnTriggerEnter(engine::Collider& other) override;
    /// One purchase step, or the finish once the price has been paid.
    void OnTriggerStay(engine::Collider& other) override;
    /// The hunter leaving a zone still for sale hides the counter.
    void OnTriggerExit(engine::Collider& other) override;

    /// The chunk this zone sells; none when unset.
    Chunk* GetChunk() const { return _chunk.Get(); }

private:
    bool ForSale() const;

    engine::Ref<Chunk> _chunk;
    // The outline drawn on the ground around the zone; may be unset.
    engine::Ref<engine::Transform> _outline;
    engine::Ref<ChunkProgressCounter> _chunkProgress;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace game
