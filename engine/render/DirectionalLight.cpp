/*
 * Picks the light to use: the first enabled one met while visiting the world's objects.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/World.h"

namespace engine {

DirectionalLight* DirectionalLight::Find(World& world) {
    DirectionalLight* found = nullptr;
    world.ForEachObject(
        [&](GameObject& object) {
            // Testing found keeps the first of several lights on one object.
            for (DirectionalLight* light : object.GetComponents<DirectionalLight>())
                if (!found && light->Enabled()) found = light;
            return found == nullptr;
        },
        false);
    return found;
}

}  // namespace engine
