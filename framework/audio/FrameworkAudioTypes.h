#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the audio managers, AudioStream, AudioButton and MusicPlayer by their short names.
/// The stream pool clones engine audio sources and pooled objects: register the engine's audio
/// types and the pool types too.
void RegisterFrameworkAudioTypes(engine::TypeRegistry& registry);

}  // namespace framework
