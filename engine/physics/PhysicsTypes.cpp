/*
 * Puts the four concrete collider classes into the given registry, each under a string equal to
 * its class name. Collider is abstract, so it has no entry of its own.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.RegisterComponent<BoxCollider>("BoxCollider");
    registry.RegisterComponent<SphereCollider>("SphereCollider");
    registry.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    registry.RegisterComponent<CharacterController>("CharacterController");
}

}  // namespace engine
