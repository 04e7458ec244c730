#pragma once
// The map's list of chunks and the money moved per purchase step. At creation it stores the
// activation flags (Main always open, unknown chunks locked); before the first frame it opens
// the chunks stored as activated.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Chunk;

class ChunkManager : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_moneyPointsPerFrame", &ChunkManager::_moneyPointsPerFrame)
            .Field("chunks", &ChunkManager::chunks);
    }

    /// The scene's chunk manager; searched for again when none is held or it was destroyed.
    static ChunkManager* Instance();

    int MoneyPointsPerFrame() const { return _moneyPointsPerFrame; }
    const std::vector<engine::Ref<Chunk>>& Chunks() const { return chunks; }

    void Awake() override;
    void Start() override;

    /// Every chunk, in list order, drops its walls to activated neighbours.
    void UpdateBorders();

private:
    static engine::Ref<ChunkManager> _instance;

    int _moneyPointsPerFrame = 10;
    std::vector<engine::Ref<Chunk>> chunks;
};

}  // namespace game
