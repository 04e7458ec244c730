/*
 * Enters the animator component and its controller asset in the given registry, each under a fixed
 * name.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Reflection.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Animator>("Animator");
    registry.RegisterAsset<AnimatorController>("AnimatorController");
}

}  // namespace engine
