#pragma once
// The game's reason for a win screen: each area opened during play raises _onAreaOpened, after
// naming the area on the screen, moving the win particles over the hunter and sounding the
// fanfare. Showing the screen is the scene's wiring (the prefab binds the event to the screen's
// SetActive), as is hiding it again on continue. Areas already open when the scene starts (from
// earlier runs) raise nothing.
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/territory/ChunkID.h"

namespace game {

class Chunk;

class AreaUnlockedScreen : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_particleRoot", &AreaUnlockedScreen::_particleRoot)
            .Field("_areaLabel", &AreaUnlockedScreen::_areaLabel)
            .Field("_onAreaOpened", &AreaUnlockedScreen::_onAreaOpened);
    }

    void Start() override;
    /// Looks for newly opened areas after the frame's purchase steps and animations.
    void LateUpdate() override;

private:
    /// Adds every open area to `_opened`; true when one of them was not there yet, which it
    /// keeps as the newest.
    bool CollectOpened();
    /// "Goat area opened: hunt the Goat!", naming the newest area and the animal it holds.
    static std::string AreaText(const Chunk& chunk);
    void AreaOpened();

    // The win particles' object, moved over the hunter before the screen shows; may be unset.
    engine::Ref<engine::Transform> _particleRoot;
    std::set<ChunkID> _opened;
    // Names the area on the screen; may be unset.
    engine::Ref<engine::Text> _areaLabel;
    engine::Ref<Chunk> _newest;
    // Raised for each area opened during play; the scene shows the win screen with it.
    engine::SceneEvent<> _onAreaOpened;
};

}  // namespace game
