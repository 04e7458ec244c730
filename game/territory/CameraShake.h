#pragma once
// Shakes the camera rig by firing the "CameraShakeTrigger" of its animator; the shake itself is
// an animation of the rig's camera (the CameraShake animator controller).
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ICameraShake.h"

namespace game {

class CameraShake : public engine::Component, public ICameraShake {
public:
    static constexpr std::string_view Trigger = "CameraShakeTrigger";

    static void Reflect(auto& type) { type.Field("CamerShakeAnimator", &CameraShake::CamerShakeAnimator); }

    /// The scene's camera shake, or none when the scene has no shaking rig.
    static CameraShake* Instance();

    /// Fires the shake trigger.
    void ShakeCamera() override;

    engine::Ref<engine::Animator> CamerShakeAnimator;

private:
    static engine::Ref<CameraShake> _instance;
};

}  // namespace game
