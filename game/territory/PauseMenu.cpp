#include "game/territory/PauseMenu.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "framework/core/TimeManager.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Shops.h"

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
    auto listen = [this](engine::Ref<engine::Button>& button, std::function<void()> call) {
        if (button) _handlers.emplace_back(button, button->OnClick().Add(std::move(call)));
    };
    listen(_resumeButton, [this] { Resume(); });
    listen(_settingsButton, [this] {
        _menu->SetActive(false);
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
    if (_confirm && _confirm->ActiveSelf()) return ShowConfirm(false);
    if (IsOpen()) return Resume();
    // The scene binds this to every shop's CloseShop; the shops that are not open ignore it.
    if (AnyShopOpen()) return _onCloseShop.Invoke();
    if (_settings && _settings->IsOpen()) return _settings->Close();
    Open();
}

void PauseMenu::Update() {
    if (GetWorld().GetInput().KeyPressed(engine::Key::Escape)) Back();
    if (_settingsOpenButton) _settingsOpenButton->SetActive(!AnyShopOpen());
    if (_pausedOverlay) _pausedOverlay->SetActive(!GetWorld().GetScreen().Focused());
    ApplyPause();
}

void PauseMenu::ApplyPause() {
    framework::ITimeManager* time = framework::TimeManager::Instance();
    if (!time) return;
    time->HoldPause(kMenuPauseOwner, IsOpen() || (_confirm && _confirm->ActiveSelf()));
}

}  // namespace game
