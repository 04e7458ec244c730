#pragma once
#include "engine/core/Asset.h"

namespace game {

/// Field-of-view values in degrees by portrait screen shape (width:height). Tuning data carried
/// by each CameraAspect; the camera takes its field of view from CameraAspect::FOV alone.
class AspectRatio : public engine::Asset {
public:
    static void Reflect(auto& type) {
        type.Field("Aspect_9_21", &AspectRatio::Aspect_9_21)
            .Field("Aspect_9_20", &AspectRatio::Aspect_9_20)
            .Field("Aspect_9_19", &AspectRatio::Aspect_9_19)
            .Field("Aspect_9_18", &AspectRatio::Aspect_9_18)
            .Field("Aspect_9_16", &AspectRatio::Aspect_9_16)
            .Field("Aspect_3_4", &AspectRatio::Aspect_3_4)
            .Field("Default", &AspectRatio::Default);
    }

    float Aspect_9_21 = 85.f;
    float Aspect_9_20 = 82.5f;
    float Aspect_9_19 = 80.f;
    float Aspect_9_18 = 77.f;
    float Aspect_9_16 = 72.f;
    float Aspect_3_4 = 60.f;
    float Default = 45.f;
};

}  // namespace game
