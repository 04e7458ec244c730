#pragma once
// Draws a mesh (a primitive or a mesh resource, see MeshData.h) with a material at its
// object's transform. Renderers that share a mesh and a material are drawn together in one
// instanced draw call. A renderer faded below full opacity (a run-time value, never saved) is
// drawn blended with the transparent meshes, in one draw call with the other faded ones of its
// mesh and lighting.
//
//   {"type": "MeshRenderer", "_mesh": "Box", "_material": {"_color": "#c0392b"}}
#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace engine {

class MeshRenderer : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_mesh", &MeshRenderer::_mesh).Field("_material", &MeshRenderer::_material);
    }

    const std::shared_ptr<const MeshData>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const MeshData> mesh) { _mesh = std::move(mesh); }
    /// The material in use; null draws with Material::Default().
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    /// Opacity over the material's own, 0..1 (1, the default, draws as the material says).
    float Fade() const { return _fade; }
    void SetFade(float fade) { _fade = std::clamp(fade, 0.f, 1.f); }

private:
    std::shared_ptr<const MeshData> _mesh;
    std::shared_ptr<Material> _material;
    float _fade = 1.f;
};

}  // namespace engine
