/*
 * Adds the boot component to a type registry, under the name by which it can be found.
 */
#include "framework/boot/FrameworkBootTypes.h"

#include "engine/core/Reflection.h"
#include "framework/boot/Initializer.h"

namespace framework {

void RegisterFrameworkBootTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<Initializer>("Initializer");
}

}  // namespace framework
