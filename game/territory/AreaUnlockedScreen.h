#pragma once
// The game's reason for a win screen: each area opened during play shows the win screen with
// its area-unlocked note, its particles bursting over the hunter; the screen's continue button
// hides it again. Areas already open when the scene starts (from earlier runs) show nothing.
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/territory/ChunkID.h"
#include "game/territory/WinScreen.h"

namespace game {

class Chunk;

class AreaUnlockedScreen : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_winScreen", &AreaUnlockedScreen::_winScreen)
            .Field("_particleRoot", &AreaUnlockedScreen::_particleRoot)
            .Field("_areaLabel", &AreaUnlockedScreen::_areaLabel);
    }

    void Start() override;
    /// Looks for newly opened areas after the frame's purchase steps and animations.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// Adds every open area to `_opened`; true when one of them was not there yet, which it
    /// keeps as the newest.
    bool CollectOpened();
    /// "Goat area opened: hunt the Goat!", naming the newest area and the animal it holds.
    static std::string AreaText(const Chunk& chunk);
    void Show();
    void Hide();

    engine::Ref<WinScreen> _winScreen;
    // The win particles' object, moved over the hunter before the screen shows; may be unset.
    engine::Ref<engine::Transform> _particleRoot;
    std::set<ChunkID> _opened;
    // Names the area on the screen; may be unset.
    engine::Ref<engine::Text> _areaLabel;
    engine::Ref<Chunk> _newest;
    engine::Event<>::HandlerId _continueHandler = 0;
};

}  // namespace game
