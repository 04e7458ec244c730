/*
 * Passes shake requests to the rig's animator, with Instance looking the component up through a
 * static reference.
 */
#include "game/territory/CameraShake.h"

#include "game/core/SceneSingleton.h"

namespace game {

engine::Ref<CameraShake> CameraShake::_instance;

CameraShake* CameraShake::Instance() {
    return FindSceneSingleton(_instance);
}

void CameraShake::ShakeCamera() {
    CamerShakeAnimator->SetTrigger(Trigger);
}

}  // namespace game
