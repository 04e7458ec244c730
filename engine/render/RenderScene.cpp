#include "engine/render/RenderScene.h"

#include <algorithm>
#include <typeinfo>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

size_t RenderScene::PairHash::operator()(const std::pair<const void*, const void*>& key) const {
    const auto a = reinterpret_cast<uintptr_t>(key.first), b = reinterpret_cast<uintptr_t>(key.second);
    return std::hash<uintptr_t>()(a * 31 + b);
}

void RenderScene::AddInstance(const std::shared_ptr<const MeshData>& mesh,
                              std::shared_ptr<const Material> material, const glm::mat4& model) {
    const auto key = std::make_pair<const void*, const void*>(mesh.get(), material.get());
    auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
    if (added) _batches.push_back({mesh, std::move(material), {}});
    MeshBatch& batch = _batches[it->second];
    const MeshBounds& bounds = batch.mesh->Bounds();
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    batch.instances.push_back(
        {model, glm::vec3(model * glm::vec4(bounds.center, 1.f)), bounds.radius * scale});
    ++_instanceCount;
}

void RenderScene::Collect(World& world) {
    // Batches keep their storage from frame to frame; only pairs no longer drawn are dropped.
    for (MeshBatch& batch : _batches)
        batch.instances.clear();
    _camera = nullptr;
    _light = nullptr;
    _particles.clear();
    _projectors.clear();
    _instanceCount = 0;

    world.ForEachObject(
        [&](GameObject& object) {
            for (const auto& component : object.Components()) {
                // Exact types, compared without a dynamic_cast: this walk visits every
                // component of the map once a frame.
                const std::type_info& type = typeid(*component);
                if (!component->Enabled() || !component->IsAlive()) continue;
                if (type == typeid(MeshRenderer)) {
                    const auto& renderer = static_cast<const MeshRenderer&>(*component);
                    if (!renderer.Mesh()) continue;
                    std::shared_ptr<const Material> material = renderer.GetMaterial();
                    if (!material) material = Material::Default();
                    AddInstance(renderer.Mesh(), std::move(material),
                                object.GetTransform().LocalToWorldMatrix());
                } else if (type == typeid(Camera)) {
                    if (!_camera && object.CompareTag("MainCamera"))
                        _camera = static_cast<Camera*>(component.get());
                } else if (type == typeid(DirectionalLight)) {
                    if (!_light) _light = static_cast<DirectionalLight*>(component.get());
                } else if (type == typeid(ParticleSystem)) {
                    _particles.push_back(static_cast<ParticleSystem*>(component.get()));
                } else if (type == typeid(GroundProjector)) {
                    _projectors.push_back(static_cast<GroundProjector*>(component.get()));
                }
            }
            return true;
        },
        false);

    if (std::none_of(_batches.begin(), _batches.end(),
                     [](const MeshBatch& b) { return b.instances.empty(); }))
        return;
    std::erase_if(_batches, [](const MeshBatch& b) { return b.instances.empty(); });
    _batchIndex.clear();
    for (size_t i = 0; i < _batches.size(); ++i)
        _batchIndex.emplace(
            std::make_pair<const void*, const void*>(_batches[i].mesh.get(), _batches[i].material.get()), i);
}

}  // namespace engine
