/*
 * Sets the shake trigger on CamerShakeAnimator, which must be assigned beforehand.
 */
#include "game/territory/CameraShake.h"

namespace game {

void CameraShake::ShakeCamera() {
    CamerShakeAnimator->SetTrigger(Trigger);
}

}  // namespace game
