/*
 * Makes the render module's components and assets known to the type registry, in one call that has
 * to come before anything looks these types up by name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Reflection.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.RegisterAsset<Material>("Material");
    // The registered name need not match the class: MeshData goes by "Mesh", and lookups must use
    // that string.
    registry.RegisterAsset<MeshData>("Mesh");
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<MeshRenderer>("MeshRenderer");
    registry.RegisterComponent<DirectionalLight>("DirectionalLight");
    registry.RegisterComponent<ParticleSystem>("ParticleSystem");
    registry.RegisterComponent<GroundProjector>("GroundProjector");
    registry.RegisterComponent<Billboard>("Billboard");
}

}  // namespace engine
