#pragma once

namespace engine {

class TypeRegistry;

/// Registers the Animator component and the AnimatorController asset.
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
