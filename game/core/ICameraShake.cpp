/*
 * Finds the scene's camera shake, remembering it between calls in a static reference.
 */
#include "game/core/ICameraShake.h"

#include "engine/core/Object.h"
#include "game/core/SceneSingleton.h"

namespace game {

ICameraShake* ICameraShake::Instance() {
    static engine::Ref<ICameraShake> held;
    return FindSceneSingleton(held);
}

}  // namespace game
