#include "framework/scenes/LoadingScreen.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "framework/scenes/SceneManager.h"

namespace framework {

void LoadingScreen::Start() {
    ISceneManager* scenes = SceneManager::Instance();
    if (!scenes) return;
    // Kept through the switch, so that the first frame of the new scene is drawn beneath it.
    GetWorld().DontDestroyOnLoad(GetGameObject());
    _progressHandler = scenes->OnSceneLoadPercentChangedEvent().Add([this](float p) { OnProgress(p); });
    _endedHandler =
        scenes->OnSceneLoadEndedEvent().Add([this](LoadSceneResult r, SceneName s) { OnEnded(r, s); });
}

void LoadingScreen::OnDestroy() {
    if (ISceneManager* scenes = SceneManager::Instance()) {
        scenes->OnSceneLoadPercentChangedEvent().Remove(_progressHandler);
        scenes->OnSceneLoadEndedEvent().Remove(_endedHandler);
    }
}

void LoadingScreen::OnProgress(float progress) {
    // A background load holds at 0.9 until it switches; the bar shows that as nearly full.
    if (engine::Image* bar = _progressBar.Get())
        bar->SetFillAmount(std::max(bar->FillAmount(), progress / 0.9f * 0.95f));
}

void LoadingScreen::OnEnded(LoadSceneResult result, SceneName) {
    if (result != LoadSceneResult::Success) return;
    if (engine::Image* bar = _progressBar.Get()) bar->SetFillAmount(1.f);
    StartRoutine(LeaveAfterFirstFrame());
}

engine::Routine LoadingScreen::LeaveAfterFirstFrame() {
    co_await engine::WaitForEndOfFrame{};
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace framework
