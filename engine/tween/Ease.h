#pragma once
// The named easing functions of the tweening facility: each maps normalised time 0..1 to
// progress, 0 at the start and 1 at the end; the back and elastic families overshoot in between.
#include "engine/core/Enum.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease every tween starts with.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Progress of `ease` at normalised time `t`; t is clamped to 0..1 and the ends are exact.
float EaseValue(Ease ease, float t);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
                  "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint",
                  "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc",
                  "InOutCirc", "InBack", "OutBack", "InOutBack", "InElastic", "OutElastic", "InOutElastic",
                  "InBounce", "OutBounce", "InOutBounce");
