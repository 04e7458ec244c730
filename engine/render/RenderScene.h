#pragma once
// What one frame draws, gathered from the world in one walk: the main camera and the light,
// mesh renderers grouped into batches by mesh and material (one instanced draw call each),
// particle systems and ground projectors. Needs no GL, so batching can be tested and measured
// headless.
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;
class DirectionalLight;
class GroundProjector;
class Material;
class MeshData;
class ParticleSystem;
class World;

struct MeshInstance {
    glm::mat4 model{1.f};
    /// World bounding sphere.
    glm::vec3 center{0.f};
    float radius = 0.f;
};

struct MeshBatch {
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const Material> material;
    std::vector<MeshInstance> instances;
};

class RenderScene {
public:
    /// Replaces the contents with the world's enabled mesh renderers (with a mesh), particle
    /// systems and projectors on active objects, and its main camera and light as
    /// Camera::Main and DirectionalLight::Find would give them. Batches come in the order their pair was
    /// first seen, instances in hierarchy order.
    void Collect(World& world);
    /// Adds one instance to the batch of its mesh and material (after Collect, for shapes that
    /// come from elsewhere than mesh renderers).
    void AddInstance(const std::shared_ptr<const MeshData>& mesh, std::shared_ptr<const Material> material,
                     const glm::mat4& model);

    Camera* MainCamera() const { return _camera; }
    DirectionalLight* Light() const { return _light; }
    const std::vector<MeshBatch>& Batches() const { return _batches; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return _particles; }
    const std::vector<GroundProjector*>& Projectors() const { return _projectors; }
    int InstanceCount() const { return _instanceCount; }

private:
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& key) const;
    };

    std::vector<MeshBatch> _batches;
    std::unordered_map<std::pair<const void*, const void*>, size_t, PairHash> _batchIndex;
    Camera* _camera = nullptr;
    DirectionalLight* _light = nullptr;
    std::vector<ParticleSystem*> _particles;
    std::vector<GroundProjector*> _projectors;
    int _instanceCount = 0;
};

}  // namespace engine
