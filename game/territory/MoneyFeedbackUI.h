#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

/// Sits on each pooled money label so that the HUD reaches its rectangle and text directly.
class MoneyFeedbackUI : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_rect", &MoneyFeedbackUI::_rect).Field("_text", &MoneyFeedbackUI::_text);
    }

    engine::RectTransform* Rect() const { return _rect.Get(); }
    engine::Text* Text() const { return _text.Get(); }

private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Text> _text;
};

}  // namespace game
