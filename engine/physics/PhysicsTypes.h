#pragma once

namespace engine {

class TypeRegistry;

/// Registers the collider components by short name ("BoxCollider", "SphereCollider",
/// "CapsuleCollider", "CharacterController").
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
