#pragma once
// Shakes the camera rig by firing the "CameraShakeTrigger" of its animator; the shake itself is
// an animation of the rig's camera (the CameraShake animator controller). Nothing in the code
// calls it: the scene binds ShakeCamera to the events that shake (the hunter's kills).
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class CameraShake : public engine::Component {
public:
    static constexpr std::string_view Trigger = "CameraShakeTrigger";

    static void Reflect(auto& type) {
        type.Field("CamerShakeAnimator", &CameraShake::CamerShakeAnimator)
            .Method("ShakeCamera", &CameraShake::ShakeCamera);
    }

    /// Fires the shake trigger.
    void ShakeCamera();

    engine::Ref<engine::Animator> CamerShakeAnimator;
};

}  // namespace game
