#pragma once
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace game {

class Chunk;

/// One wall of a chunk: a solid collider with a trigger volume along it, and the chunk on its
/// other side (none at the map's edge, where the wall never opens).
struct ChunkBorder {
    engine::Ref<Chunk> _borderChunk;
    bool _isEdge = false;
    engine::Ref<engine::Collider> _borderCollider;
    engine::Ref<engine::Collider> _triggerCollider;

    static void Reflect(auto& type) {
        type.Field("_borderChunk", &ChunkBorder::_borderChunk)
            .Field("_isEdge", &ChunkBorder::_isEdge)
            .Field("_borderCollider", &ChunkBorder::_borderCollider)
            .Field("_triggerCollider", &ChunkBorder::_triggerCollider);
    }

    Chunk* BorderChunk() const { return _borderChunk.Get(); }
    bool IsEdge() const { return _isEdge; }
    engine::Collider* BorderCollider() const { return _borderCollider.Get(); }
    engine::Collider* TriggerCollider() const { return _triggerCollider.Get(); }
};

}  // namespace game
