#pragma once

namespace engine {

class TypeRegistry;

/// Registers AudioClip (loaded from assets/sounds/ by resource name), AudioSource and AudioListener.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
