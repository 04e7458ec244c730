#pragma once
// The settings panel: a button opens it and another closes it; its music and sound switches
// show the saved volumes each time it opens and set them when flipped. Music is the music
// group's volume, sound the master volume over every sound; both are saved by the audio
// settings manager as they change.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/territory/Switch.h"

namespace game {

class SettingsPanel : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_panel", &SettingsPanel::_panel)
            .Field("_openButton", &SettingsPanel::_openButton)
            .Field("_closeButton", &SettingsPanel::_closeButton)
            .Field("_musicSwitch", &SettingsPanel::_musicSwitch)
            .Field("_soundSwitch", &SettingsPanel::_soundSwitch);
    }

    /// Shows the panel with each switch on when its volume is above 0.
    void Open();
    void Close();
    bool IsOpen() const { return _panel && _panel->ActiveSelf(); }

    void Start() override;
    void OnDestroy() override;

private:
    static void SetMusic(bool on);
    static void SetSound(bool on);

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Button> _openButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<Switch> _musicSwitch;
    engine::Ref<Switch> _soundSwitch;

    engine::Event<>::HandlerId _openHandler = 0;
    engine::Event<>::HandlerId _closeHandler = 0;
};

}  // namespace game
