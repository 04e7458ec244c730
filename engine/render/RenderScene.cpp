/*
 * Gathers what a frame draws and turns it into culled, sorted draw runs, with no graphics calls of
 * its own. Collect walks the world and sorts mesh instances into batches, AddInstance may append
 * more, and Cull then copies the visible instances into one array and describes them as runs.
 * SortParticles prepares the particles separately, from the systems Collect found. Runs hold raw
 * pointers into the batch list, so an AddInstance or Collect after Cull can leave them dangling
 * until Cull runs again.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Frustum.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// How far past its caster's sphere a shadow may still be sampled: the filter's few texels and
// the receivers' offset along their normals, with room to spare.
constexpr float kShadowReach = 0.5f;

}  // namespace

size_t RenderScene::BatchKeyHash::operator()(const BatchKey& key) const {
    const auto a = reinterpret_cast<uintptr_t>(key.mesh), b = reinterpret_cast<uintptr_t>(key.material);
    // Equality compares all three fields, so two keys with the same hash cost an extra comparison
    // and do not merge batches.
    return std::hash<uintptr_t>()((a * 31 + b) * 4 + key.flags);
}

// A faded batch holds an opaque material, so the material alone cannot tell that it must be
// blended.
bool MeshBatch::Transparent() const {
    return faded || material->Transparent();
}

// An opaque material leaves its address out of the key, so two lit, shadow-casting materials of
// different colours both give flags 1 + 2 = 3 and share a batch; faded, they give 7. AddInstance
// and the index rebuild in Collect both go through here, so that they agree on which batch a pair
// belongs to.
RenderScene::BatchKey RenderScene::KeyOf(const MeshData* mesh, const Material& material, bool faded) {
    if (material.Transparent()) return {mesh, &material, 0};
    return {mesh, nullptr,
            (material.Lit() ? 1u : 0u) | (material.CastShadows() ? 2u : 0u) | (faded ? 4u : 0u)};
}

void RenderScene::AddInstance(const std::shared_ptr<const MeshData>& mesh,
                              std::shared_ptr<const Material> material, const glm::mat4& model, float fade) {
    // A transparent material is blended already, so a fade only lowers its alpha and does not move
    // it to another batch.
    const bool faded = fade < 1.f && !material->Transparent();
    const BatchKey key = KeyOf(mesh.get(), *material, faded);
    glm::vec4 color = material->GetColor().ToVec4();
    color.a *= fade;
    // The index offered is the slot that push_back fills next, so map and vector must grow
    // together. For a known key try_emplace changes nothing and returns the old index.
    auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
    if (added) _batches.push_back({mesh, std::move(material), faded, {}});
    MeshBatch& batch = _batches[it->second];
    const MeshBounds& bounds = batch.mesh->Bounds();
    // The longest transformed axis scales the sphere, so that it still covers a mesh stretched
    // unevenly: a scale of (1, 3, 2) turns a radius of 0.5 into 1.5.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    batch.instances.push_back(
        {model, glm::vec3(model * glm::vec4(bounds.center, 1.f)), bounds.radius * scale, color});
    ++_instanceCount;
}

void RenderScene::Collect(World& world) {
    // Batches keep their storage from frame to frame; only pairs no longer drawn are dropped.
    for (MeshBatch& batch : _batches)
        batch.instances.clear();
    // These must be null before the walk, because the walk keeps the first match and ignores later
    // ones.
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
                // A class derived from one of these types fails every comparison and is not
                // collected; the exact match is also what makes the static casts valid.
                if (type == typeid(MeshRenderer)) {
                    const auto& renderer = static_cast<const MeshRenderer&>(*component);
                    if (!renderer.Mesh()) continue;
                    std::shared_ptr<const Material> material = renderer.GetMaterial();
                    // AddInstance dereferences the material, so a renderer without one gets the
                    // default here.
                    if (!material) material = Material::Default();
                    AddInstance(renderer.Mesh(), std::move(material),
                                object.GetTransform().LocalToWorldMatrix(), renderer.Fade());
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

    // When no batch ran empty, positions have not moved and the index is still right, so the
    // rebuild is skipped.
    if (std::none_of(_batches.begin(), _batches.end(),
                     [](const MeshBatch& b) { return b.instances.empty(); }))
        return;
    std::erase_if(_batches, [](const MeshBatch& b) { return b.instances.empty(); });
    // Erasing shifts the later batches: with the middle one of three gone, the third moves from
    // index 2 to 1, and its old entry would point past the end.
    _batchIndex.clear();
    for (size_t i = 0; i < _batches.size(); ++i)
        _batchIndex.emplace(KeyOf(_batches[i].mesh.get(), *_batches[i].material, _batches[i].faded), i);
}

void RenderScene::Cull(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                       const glm::mat4* lightViewProjection) {
    _instances.clear();
    _shadowDraws.clear();
    _opaqueDraws.clear();
    _transparentDraws.clear();
    _transparentByDistance.clear();
    _opaqueByDistance.clear();
    _shadowCasters = 0;

    const Frustum frustum(viewProjection);
    // Shadow casters: depth only, so batches of one mesh (lit or not) share one run. A caster
    // inside the light's box counts only when its shadow can reach the view: its sphere swept
    // through the box along the light (the box is orthographic, so the world vector of its
    // whole depth) must meet the view's frustum.
    if (lightViewProjection) {
        const Frustum lightFrustum(*lightViewProjection);
        // In clip space the box runs from -1 to 1 in depth, hence the length 2. The 3x3 part
        // leaves out the translation, as this is a direction with a length: a box 50 units deep
        // gives a vector 50 units long.
        const glm::vec3 lightSweep = glm::inverse(glm::mat3(*lightViewProjection)) * glm::vec3(0, 0, 2);
        for (size_t i = 0; i < _batches.size(); ++i) {
            const MeshData* mesh = _batches[i].mesh.get();
            // The first batch of a mesh gathers the casters of all later batches with that mesh,
            // so those are passed over when their turn comes.
            const bool seen = std::any_of(_batches.begin(), _batches.begin() + static_cast<ptrdiff_t>(i),
                                          [&](const MeshBatch& b) { return b.mesh.get() == mesh; });
            if (seen) continue;
            const size_t first = _instances.size();
            const MeshBatch* runBatch = nullptr;
            for (size_t j = i; j < _batches.size(); ++j) {
                const MeshBatch& batch = _batches[j];
                // Only the casting flag counts here, so transparent and faded batches cast shadows
                // too if their material does.
                if (batch.mesh.get() != mesh || !batch.material->CastShadows()) continue;
                for (const MeshInstance& instance : batch.instances)
                    if (lightFrustum.Intersects(instance.center, instance.radius) &&
                        frustum.IntersectsSwept(instance.center, instance.radius + kShadowReach, lightSweep))
                        _instances.push_back({instance.model, instance.color});
                if (!runBatch) runBatch = &batch;
            }
            // A mesh with no surviving caster gets no run; an empty list tells the renderer that
            // it can skip the shadow pass.
            if (_instances.size() > first)
                _shadowDraws.push_back({runBatch, first, _instances.size() - first});
        }
        _shadowCasters = static_cast<int>(_instances.size());
    }

    for (const MeshBatch& batch : _batches) {
        const size_t first = _instances.size();
        if (batch.Transparent()) {
            _sorted.clear();
            // The sort list points into the batch's instances, which stay untouched during
            // culling.
            for (const MeshInstance& instance : batch.instances)
                if (frustum.Intersects(instance.center, instance.radius))
                    _sorted.emplace_back(glm::distance(instance.center, cameraPosition), &instance);
            if (_sorted.empty()) continue;
            std::sort(_sorted.begin(), _sorted.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [distance, instance] : _sorted)
                _instances.push_back({instance->model, instance->color});
            // After the sort the front entry is the farthest, and it places the whole batch: one
            // with instances at 30 and 5 is drawn before one whose farthest is at 20.
            _transparentByDistance.push_back({_sorted.front().first, {&batch, first, _sorted.size()}});
        } else {
            // Near to far by the far side of each bounding sphere, and what the camera stands
            // inside (the ground under it) in a run of its own after the rest: the depth test
            // then rejects hidden pixels before they are shaded.
            _sorted.clear();
            _surrounding.clear();
            for (const MeshInstance& instance : batch.instances) {
                if (!frustum.Intersects(instance.center, instance.radius)) continue;
                // A crate of radius 1 at distance 6 is sorted by 7. Ground of radius 100 whose
                // centre is 10 away holds the camera and goes to the surrounding list with 110.
                const float distance = glm::distance(instance.center, cameraPosition);
                (distance < instance.radius ? _surrounding : _sorted)
                    .emplace_back(distance + instance.radius, &instance);
            }
            for (auto* list : {&_sorted, &_surrounding}) {
                if (list->empty()) continue;
                std::sort(list->begin(), list->end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
                const size_t runFirst = _instances.size();
                for (const auto& [distance, instance] : *list)
                    _instances.push_back({instance->model, instance->color});
                // False sorts before true, so the surrounding runs come last whatever their
                // distance: (false, 7), (false, 40), (true, 110).
                _opaqueByDistance.push_back(
                    {{list == &_surrounding, list->front().first}, {&batch, runFirst, list->size()}});
            }
        }
    }
    // Only the runs are reordered; the instances stay where they were written, as each run carries
    // its own start. Runs with equal keys keep their batch order.
    std::stable_sort(_opaqueByDistance.begin(), _opaqueByDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, run] : _opaqueByDistance)
        _opaqueDraws.push_back(run);
    std::stable_sort(_transparentByDistance.begin(), _transparentByDistance.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, run] : _transparentByDistance)
        _transparentDraws.push_back(run);
}

void RenderScene::SortParticles(const glm::vec3& cameraPosition) {
    _blendedParticles.clear();
    _additiveParticles.clear();
    for (ParticleSystem* system : _particles) {
        const glm::mat4& toWorld = system->GetTransform().LocalToWorldMatrix();
        for (const Particle& particle : system->Particles()) {
            // Particles simulated in world space already have their final position; the others
            // still need the system's transform.
            const glm::vec3 center = system->WorldSpace()
                                         ? particle.position
                                         : glm::vec3(toWorld * glm::vec4(particle.position, 1.f));
            (system->Additive() ? _additiveParticles : _blendedParticles)
                .push_back({glm::distance(center, cameraPosition), center, system->SizeOf(particle) * 0.5f,
                            system->ColorOf(particle).ToVec4()});
        }
    }
    // Additive particles stay unsorted, because a sum of light does not depend on the order of its
    // terms.
    std::sort(_blendedParticles.begin(), _blendedParticles.end(),
              [](const ParticleQuad& a, const ParticleQuad& b) { return a.distance > b.distance; });
}

}  // namespace engine
