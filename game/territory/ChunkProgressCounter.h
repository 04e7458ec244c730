#pragma once
// The display of a locked chunk's price and paid-in money, with the chunk's icon.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ChunkProgressCounter : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_total", &ChunkProgressCounter::_total)
            .Field("_progress", &ChunkProgressCounter::_progress)
            .Field("_icon", &ChunkProgressCounter::_icon);
    }

    /// The price label counts from 0 to `goal` and the progress label from 0 to `progress`,
    /// each over 0.15 s.
    void SetProgress(int goal, int progress);
    /// The progress label counts from `from` to `to` over 1 s.
    void UpdateCounter(int from, int to);

    /// Where the chunk's icon is shown; may be unset.
    engine::Ref<engine::Image> _icon;

private:
    engine::Ref<engine::Text> _total;
    engine::Ref<engine::Text> _progress;
};

}  // namespace game
