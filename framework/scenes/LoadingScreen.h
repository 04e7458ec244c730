#pragma once
// The boot scene's loading screen: a progress bar driven by the scene manager's load notices.
// It stays across the switch to the loaded scene until that scene's first frame has been drawn
// under it (with the bar full), and goes at the end of that frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "framework/core/SceneName.h"

namespace framework {

class LoadingScreen final : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    static void Reflect(auto& type) { type.Field("_progressBar", &LoadingScreen::_progressBar); }

private:
    void OnProgress(float progress);
    void OnEnded(LoadSceneResult result, SceneName scene);
    engine::Routine LeaveAfterFirstFrame();

    engine::Ref<engine::Image> _progressBar;
    engine::Event<float>::HandlerId _progressHandler = 0;
    engine::Event<LoadSceneResult, SceneName>::HandlerId _endedHandler = 0;
};

}  // namespace framework
