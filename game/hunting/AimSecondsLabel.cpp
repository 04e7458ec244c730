#include "game/hunting/AimSecondsLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ui/Text.h"
#include "game/hunting/AimTimer.h"

namespace game {

std::string AimSecondsLabel::Format(float duration, float progress) {
    const float left = std::max(0.f, duration * (1.f - std::clamp(progress, 0.f, 1.f)));
    // Rounded up to the tenth, so that "0.0s" shows only when the shot is due.
    const float tenths = std::ceil(left * 10.f - 1e-3f) / 10.f;
    char text[32];
    std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(std::max(0.f, tenths)));
    return text;
}

void AimSecondsLabel::LateUpdate() {
    if (!_timer || !_label || _timer->Disabled()) return;
    _label->SetText(Format(_timer->Duration(), _timer->Progress()));
}

}  // namespace game
