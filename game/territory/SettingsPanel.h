#pragma once
// The settings panel: a button opens it and another closes it; its music and sound switches
// show the saved volumes each time it opens and set them when flipped, and a pair of step
// buttons beside each volume's percentage moves it down or up by a tenth. Music is the music
// group's volume, sound the master volume over every sound; both are saved by the audio
// settings manager as they change. A third switch turns vibration on and off, saved with them. While open,
// the panel holds the game's pause.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/territory/Switch.h"

namespace game {

class SettingsPanel : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_panel", &SettingsPanel::_panel)
            .Field("_openButton", &SettingsPanel::_openButton)
            .Field("_closeButton", &SettingsPanel::_closeButton)
            .Field("_musicSwitch", &SettingsPanel::_musicSwitch)
            .Field("_soundSwitch", &SettingsPanel::_soundSwitch)
            .Field("_musicDown", &SettingsPanel::_musicDown)
            .Field("_musicUp", &SettingsPanel::_musicUp)
            .Field("_musicValue", &SettingsPanel::_musicValue)
            .Field("_soundDown", &SettingsPanel::_soundDown)
            .Field("_soundUp", &SettingsPanel::_soundUp)
            .Field("_soundValue", &SettingsPanel::_soundValue)
            .Field("_vibrationSwitch", &SettingsPanel::_vibrationSwitch);
    }

    /// The volume `steps` tenths from `volume`, on the nearest tenth within 0..1 (a volume that
    /// is not a number counts as 1, the volume when nothing is saved).
    static float SteppedVolume(float volume, int steps);
    /// "70%": a volume as the panel shows it.
    static std::string VolumeText(float volume);

    /// Shows the panel with each switch on when its volume is above 0, and each volume's
    /// percentage.
    void Open();
    void Close();
    bool IsOpen() const { return _panel && _panel->ActiveSelf(); }

    void Start() override;
    void OnDestroy() override;

private:
    static void SetMusic(float volume);
    static void SetSound(float volume);
    static void SetVibration(bool on);
    static float MusicVolume();
    static float SoundVolume();
    /// Each switch and percentage as the volumes now stand.
    void ShowVolumes();
    /// Each percentage alone (a flipped switch moves itself).
    void ShowPercentages();
    void StepMusic(int steps);
    void StepSound(int steps);

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Button> _openButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<Switch> _musicSwitch;
    engine::Ref<Switch> _soundSwitch;
    engine::Ref<engine::Button> _musicDown;
    engine::Ref<engine::Button> _musicUp;
    engine::Ref<engine::Text> _musicValue;
    engine::Ref<engine::Button> _soundDown;
    engine::Ref<engine::Button> _soundUp;
    engine::Ref<engine::Text> _soundValue;
    // Turns the game's haptic pulses on and off (the saved Vibration switch); may be unset.
    engine::Ref<Switch> _vibrationSwitch;

    engine::Event<>::HandlerId _openHandler = 0;
    engine::Event<>::HandlerId _closeHandler = 0;
    // The step buttons' handlers, in the order of their fields.
    std::array<engine::Event<>::HandlerId, 4> _stepHandlers{};
};

}  // namespace game
