#pragma once
// Draws a mesh (a primitive or a mesh resource, see MeshData.h) with a material at its
// object's transform. Renderers that share a mesh and a material are drawn together in one
// instanced draw call.
//
//   {"type": "MeshRenderer", "_mesh": "Box", "_material": {"_color": "#c0392b"}}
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

private:
    std::shared_ptr<const MeshData> _mesh;
    std::shared_ptr<Material> _material;
};

}  // namespace engine
