/*
 * Turns keys and button clicks into opening, resuming, confirming and quitting, and holds the
 * game's pause to match. Start connects the buttons and hides both panels; Update then reads the
 * keys, refreshes the settings button and the overlay, and applies the pause. Key presses go
 * through Modal, so they reach whichever panel is on top, not just this menu.
 */
#include "game/territory/PauseMenu.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "framework/core/TimeManager.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Shops.h"
#include "game/territory/Modal.h"

namespace game {
namespace {

// The name under which the menu (with its quit confirmation) holds the pause.
constexpr const char* kMenuPauseOwner = "PauseMenu";

}  // namespace

engine::Ref<PauseMenu> PauseMenu::_instance;

PauseMenu* PauseMenu::Instance() {
    return FindSceneSingleton(_instance);
}

void PauseMenu::Start() {
    // Keeps each handler's id beside its button, so that OnDestroy can remove callbacks that
    // capture this object.
    auto listen = [this](engine::Ref<engine::Button>& button, std::function<void()> call) {
        if (button) _handlers.emplace_back(button, button->OnClick().Add(std::move(call)));
    };
    listen(_resumeButton, [this] { Resume(); });
    // The settings cover the menu, which comes back when they close.
    listen(_settingsButton, [this] {
        if (_settings) _settings->Open();
    });
    listen(_quitButton, [this] { ShowConfirm(true); });
    listen(_confirmQuitButton, [this] { GetWorld().RequestQuit(0); });
    listen(_cancelQuitButton, [this] { ShowConfirm(false); });
    _menu->SetActive(false);
    ShowConfirm(false);
}

void PauseMenu::OnDestroy() {
    for (auto& [button, id] : _handlers)
        if (engine::Button* live = button.Get()) live->OnClick().Remove(id);
    _handlers.clear();
    // Releases the hold by name, or the pause would outlast the menu that asked for it.
    if (framework::ITimeManager* time = framework::TimeManager::Instance())
        time->HoldPause(kMenuPauseOwner, false);
}

void PauseMenu::Open() {
    _menu->SetActive(true);
    ShowConfirm(false);
    ApplyPause();
}

void PauseMenu::Resume() {
    _menu->SetActive(false);
    ShowConfirm(false);
    ApplyPause();
}

void PauseMenu::ShowConfirm(bool shown) {
    if (_confirm) _confirm->SetActive(shown);
}

void PauseMenu::Back() {
    // The newest panel closes (a shop, the settings, this menu, the quit confirmation, the win
    // screen); with none, the game pauses.
    if (const Modal* top = Modal::Top(GetWorld())) return top->PressBack();
    // Tests the count, not just the missing top: a modal that is open but inactive also gives no
    // top, and the menu must not open over it.
    if (Modal::OpenCount(GetWorld()) == 0) Open();
}

void PauseMenu::Update() {
    const engine::Input& input = GetWorld().GetInput();
    if (input.KeyPressed(engine::Key::Escape)) Back();
    // Looks up the top again, since Back may just have changed it.
    if (input.KeyPressed(engine::Key::Return) || input.KeyPressed(engine::Key::Space))
        if (const Modal* top = Modal::Top(GetWorld())) top->PressDefault();
    if (_settingsOpenButton)
        _settingsOpenButton->SetActive(!AnyShopOpen() && Modal::OpenCount(GetWorld()) == 0);
    if (_pausedOverlay) _pausedOverlay->SetActive(!GetWorld().GetScreen().Focused());
    ApplyPause();
}

void PauseMenu::ApplyPause() {
    framework::ITimeManager* time = framework::TimeManager::Instance();
    if (!time) return;
    // Reads the objects' active state, not a flag, so the hold also ends when another panel hides
    // the menu.
    time->HoldPause(kMenuPauseOwner, IsOpen() || (_confirm && _confirm->ActiveSelf()));
}

}  // namespace game
