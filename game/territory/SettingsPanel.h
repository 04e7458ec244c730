#pragma once
// The settings panel: a button opens it and another closes it; a pair of step buttons beside
// each volume's percentage moves it down or up by a tenth. Music is the music group's volume,
// sound the master volume over every sound; both are saved by the audio settings manager as they
// change, and the Vibration switch is saved with them. Each time it opens, the panel raises the
// saved state of music, sound and vibration (on or off); the prefab binds those events to its
// switches' Setup, and the switches' SwitchOn / SwitchOff to MusicOn, SoundOff and the rest.
// While open, the panel holds the game's pause.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class SettingsPanel : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_panel", &SettingsPanel::_panel)
            .Field("_openButton", &SettingsPanel::_openButton)
            .Field("_closeButton", &SettingsPanel::_closeButton)
            .Field("_musicDown", &SettingsPanel::_musicDown)
            .Field("_musicUp", &SettingsPanel::_musicUp)
            .Field("_musicValue", &SettingsPanel::_musicValue)
            .Field("_soundDown", &SettingsPanel::_soundDown)
            .Field("_soundUp", &SettingsPanel::_soundUp)
            .Field("_soundValue", &SettingsPanel::_soundValue)
            .Field("_onMusicShown", &SettingsPanel::_onMusicShown)
            .Field("_onSoundShown", &SettingsPanel::_onSoundShown)
            .Field("_onVibrationShown", &SettingsPanel::_onVibrationShown)
            .Method("MusicOn", &SettingsPanel::MusicOn)
            .Method("MusicOff", &SettingsPanel::MusicOff)
            .Method("SoundOn", &SettingsPanel::SoundOn)
            .Method("SoundOff", &SettingsPanel::SoundOff)
            .Method("VibrationOn", &SettingsPanel::VibrationOn)
            .Method("VibrationOff", &SettingsPanel::VibrationOff);
    }

    /// The volume `steps` tenths from `volume`, on the nearest tenth within 0..1 (a volume that
    /// is not a number counts as 1, the volume when nothing is saved).
    static float SteppedVolume(float volume, int steps);
    /// "70%": a volume as the panel shows it.
    static std::string VolumeText(float volume);

    /// Shows the panel, raises whether music, sound (each volume above 0) and vibration are on,
    /// and shows each volume's percentage.
    void Open();
    void Close();
    bool IsOpen() const { return _panel && _panel->ActiveSelf(); }

    /// What a switch sets: the volume full or silent, vibration on or off.
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void VibrationOn();
    void VibrationOff();

    void Start() override;
    void OnDestroy() override;

private:
    static void SetMusic(float volume);
    static void SetSound(float volume);
    static void SetVibration(bool on);
    static float MusicVolume();
    static float SoundVolume();
    /// Each switch's state and each percentage as the saved values now stand.
    void ShowVolumes();
    /// Each percentage alone (a flipped switch moves itself).
    void ShowPercentages();
    void StepMusic(int steps);
    void StepSound(int steps);

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Button> _openButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _musicDown;
    engine::Ref<engine::Button> _musicUp;
    engine::Ref<engine::Text> _musicValue;
    engine::Ref<engine::Button> _soundDown;
    engine::Ref<engine::Button> _soundUp;
    engine::Ref<engine::Text> _soundValue;
    // Raised with the saved state as the panel opens; the prefab sets the switches with them.
    engine::SceneEvent<bool> _onMusicShown;
    engine::SceneEvent<bool> _onSoundShown;
    engine::SceneEvent<bool> _onVibrationShown;

    engine::Event<>::HandlerId _openHandler = 0;
    engine::Event<>::HandlerId _closeHandler = 0;
    // The step buttons' handlers, in the order of their fields.
    std::array<engine::Event<>::HandlerId, 4> _stepHandlers{};
};

}  // namespace game
