#pragma once
namespace engine {

class TypeRegistry;

/// Registers the render components (Camera, MeshRenderer, DirectionalLight, ParticleSystem,
/// GroundProjector, Billboard) and assets (Material, Mesh) by their short names.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
