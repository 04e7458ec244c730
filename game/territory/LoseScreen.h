#pragma once
// The lose screen: each time it is shown it dims the background in, fades in the
// tap-to-restart hint, unfolds the banner and pulses the title. The restart button raises
// onRestartClick, only while shown.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/territory/ResultScreenIntro.h"

namespace game {

class LoseScreen : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_winBg", &LoseScreen::_winBg)
            .Field("_winText", &LoseScreen::_winText)
            .Field("_tapToRestartText", &LoseScreen::_tapToRestartText)
            .Field("_bg", &LoseScreen::_bg)
            .Field("_restartButton", &LoseScreen::_restartButton)
            .Field("onRestartClick", &LoseScreen::onRestartClick);
    }

    /// Raises onRestartClick.
    void OnRestartButtonClickHandler();

    void OnEnable() override;
    void OnDisable() override;

    /// Raised when the restart button is clicked; the scene's wiring decides what follows.
    engine::SceneEvent<> onRestartClick;

private:
    engine::Ref<engine::RectTransform> _winBg;
    engine::Ref<engine::Text> _winText;
    engine::Ref<engine::CanvasGroup> _tapToRestartText;
    engine::Ref<engine::CanvasGroup> _bg;
    engine::Ref<engine::Button> _restartButton;

    engine::Event<>::HandlerId _clickHandler = 0;
    ResultScreenIntro _intro;
};

}  // namespace game
