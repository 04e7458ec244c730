#pragma once
// The desktop's pause menu and the game's answer to its keys. Escape presses the back button of
// the newest open panel (see Modal: a shop, the settings, this menu, the quit confirmation, the
// win screen); with none open it opens the pause menu (Resume, Settings, Quit; Quit asks first).
// Enter and Space press the newest panel's default button. The game's clock stops while the menu
// or the settings are open, and while the window is out of focus, when a "Paused" overlay shows.
// The settings button is hidden while any panel covers the screen.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/territory/SettingsPanel.h"

namespace game {

class PauseMenu : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_settings", &PauseMenu::_settings)
            .Field("_settingsOpenButton", &PauseMenu::_settingsOpenButton)
            .Field("_menu", &PauseMenu::_menu)
            .Field("_resumeButton", &PauseMenu::_resumeButton)
            .Field("_settingsButton", &PauseMenu::_settingsButton)
            .Field("_quitButton", &PauseMenu::_quitButton)
            .Field("_confirm", &PauseMenu::_confirm)
            .Field("_confirmQuitButton", &PauseMenu::_confirmQuitButton)
            .Field("_cancelQuitButton", &PauseMenu::_cancelQuitButton)
            .Field("_pausedOverlay", &PauseMenu::_pausedOverlay);
    }

    /// The live menu of the scene, if any: with none, Escape quits the program.
    static PauseMenu* Instance();

    bool IsOpen() const { return _menu && _menu->ActiveSelf(); }
    void Open();
    void Resume();
    /// Answers one press of Escape (see above).
    void Back();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Ref<PauseMenu> _instance;
    void ShowConfirm(bool shown);
    /// Holds the game's pause while the menu or its confirmation is open (the settings and the
    /// window's focus hold it on their own account).
    void ApplyPause();

    engine::Ref<SettingsPanel> _settings;
    engine::Ref<engine::GameObject> _settingsOpenButton;
    engine::Ref<engine::GameObject> _menu;
    engine::Ref<engine::Button> _resumeButton;
    engine::Ref<engine::Button> _settingsButton;
    engine::Ref<engine::Button> _quitButton;
    engine::Ref<engine::GameObject> _confirm;
    engine::Ref<engine::Button> _confirmQuitButton;
    engine::Ref<engine::Button> _cancelQuitButton;
    engine::Ref<engine::GameObject> _pausedOverlay;

    std::vector<std::pair<engine::Ref<engine::Button>, engine::Event<>::HandlerId>> _handlers;
};

}  // namespace game
