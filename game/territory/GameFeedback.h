#pragma once
// The small sounds and haptic pulses a casual player expects: a click on every button, a coin
// when money is paid or earned, the till at a sale, a fanfare and a pulse when an area opens,
// and a light pulse with each step of a purchase. Money is watched from frame to frame, so
// that every way of paying or earning sounds alike. Every sound plays on a pooled stream, so
// the master volume and the "Default" group's pause reach it; the click alone ignores that
// pause, since the pause menu's and the settings' buttons are clicked while the game stands.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "framework/audio/SoundEffect.h"

namespace game {

class GameFeedback : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_click", &GameFeedback::_click)
            .Field("_coin", &GameFeedback::_coin)
            .Field("_till", &GameFeedback::_till)
            .Field("_fanfare", &GameFeedback::_fanfare);
    }

    /// The scene's live one, if any.
    static GameFeedback* Instance();

    /// The fanfare and a success pulse.
    void AreaOpened();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Ref<GameFeedback> _instance;
    /// Plays a sound unless it started less than `spacing` seconds of real time ago.
    static void Play(const framework::SoundEffect& sound, double& lastStart, double now, double spacing);

    framework::SoundEffect _click;
    framework::SoundEffect _coin;
    framework::SoundEffect _till;
    framework::SoundEffect _fanfare;

    std::optional<int> _money;
    double _lastCoin = -1.0;
    double _lastTill = -1.0;
    double _lastStep = -1.0;
    std::vector<std::pair<engine::Ref<engine::Button>, engine::Event<>::HandlerId>> _buttons;
};

}  // namespace game
