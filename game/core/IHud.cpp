/*
 * Finds the scene's HUD, remembering it between calls in a static reference.
 */
#include "game/core/IHud.h"

#include "engine/core/Object.h"
#include "game/core/SceneSingleton.h"

namespace game {

IHud* IHud::Instance() {
    static engine::Ref<IHud> held;
    return FindSceneSingleton(held);
}

}  // namespace game
