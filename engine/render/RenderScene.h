#pragma once
// What one frame draws, gathered from the world in one walk: the main camera and the light,
// mesh renderers grouped into batches (one instanced draw call each), particle systems and
// ground projectors; then, for one view, the instances that the camera and the light can see,
// laid out as the renderer uploads them. Needs no GL, so batching and culling can be tested and
// measured headless.
//
// Opaque batches group by mesh and the material's lit and shadow flags, each instance carrying
// its material's colour, so that all the scenery of one shape is one draw call whatever its
// colours. Transparent batches group by mesh and material, as their draw order depends on it.
// Opaque renderers faded below full opacity are drawn blended with the transparent ones, grouped
// as the opaque ones are (by mesh and flags), each instance carrying its faded colour.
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
    /// The material's colour at collection time.
    glm::vec4 color{1.f};
};

struct MeshBatch {
    std::shared_ptr<const MeshData> mesh;
    /// The material of the first instance; all instances share its lit, transparent and shadow
    /// flags (and, when transparent, the material itself).
    std::shared_ptr<const Material> material;
    /// Opaque materials drawn faded: blended, with the transparent batches.
    bool faded = false;
    std::vector<MeshInstance> instances;

    /// Drawn blended after the opaque scene.
    bool Transparent() const;
};

/// One instance as the renderer uploads it: model matrix columns, then the colour.
struct InstanceData {
    glm::mat4 model{1.f};
    glm::vec4 color{1.f};
};

/// A run of a batch's mesh over consecutive entries of RenderScene::Instances().
struct DrawRun {
    const MeshBatch* batch = nullptr;
    size_t first = 0;
    size_t count = 0;
};

/// One live particle as a camera-facing quad.
struct ParticleQuad {
    float distance = 0.f;  // from the camera
    glm::vec3 center{0.f};
    float halfSize = 0.f;
    glm::vec4 color{1.f};
};

class RenderScene {
public:
    /// Replaces the contents with the world's enabled mesh renderers (with a mesh), particle
    /// systems and projectors on active objects, and its main camera and light as
    /// Camera::Main and DirectionalLight::Find would give them. Batches come in the order their pair was
    /// first seen, instances in hierarchy order.
    void Collect(World& world);
    /// Adds one instance to the batch of its mesh and material (after Collect, for shapes that
    /// come from elsewhere than mesh renderers), its colour's alpha times `fade`; an opaque
    /// material with a fade below 1 goes to the faded batch of its mesh and flags.
    void AddInstance(const std::shared_ptr<const MeshData>& mesh, std::shared_ptr<const Material> material,
                     const glm::mat4& model, float fade = 1.f);

    /// Culls the batches for one frame: the shadow casters inside `lightViewProjection`'s
    /// volume (when given, orthographic) whose shadow can fall into the view, one run per mesh; the opaque
    /// instances inside the view, near to far from `cameraPosition` by the far side of their bounding
    /// spheres, one run per batch and one more for a batch's instances whose sphere holds the camera, which
    /// come after all others; the transparent ones, batches farthest first and each far to near. All runs
    /// index one list of instances, casters first.
    void Cull(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
              const glm::mat4* lightViewProjection);
    const std::vector<InstanceData>& Instances() const { return _instances; }
    const std::vector<DrawRun>& ShadowDraws() const { return _shadowDraws; }
    const std::vector<DrawRun>& OpaqueDraws() const { return _opaqueDraws; }
    const std::vector<DrawRun>& TransparentDraws() const { return _transparentDraws; }
    int ShadowCasterCount() const { return _shadowCasters; }

    /// The live particles of the collected systems for a camera at `cameraPosition`: the
    /// blended ones far to near, the additive ones (drawn after them) in system order.
    void SortParticles(const glm::vec3& cameraPosition);
    const std::vector<ParticleQuad>& BlendedParticles() const { return _blendedParticles; }
    const std::vector<ParticleQuad>& AdditiveParticles() const { return _additiveParticles; }

    Camera* MainCamera() const { return _camera; }
    DirectionalLight* Light() const { return _light; }
    const std::vector<MeshBatch>& Batches() const { return _batches; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return _particles; }
    const std::vector<GroundProjector*>& Projectors() const { return _projectors; }
    int InstanceCount() const { return _instanceCount; }

private:
    /// Mesh, then the material for transparent batches or the flags for opaque ones.
    struct BatchKey {
        const void* mesh;
        const void* material;
        unsigned flags;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& key) const;
    };
    static BatchKey KeyOf(const MeshData* mesh, const Material& material, bool faded);

    std::vector<MeshBatch> _batches;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> _batchIndex;
    std::vector<InstanceData> _instances;
    std::vector<DrawRun> _shadowDraws, _opaqueDraws, _transparentDraws;
    std::vector<std::pair<float, const MeshInstance*>> _sorted, _surrounding;
    std::vector<std::pair<float, DrawRun>> _transparentByDistance;
    /// Opaque runs with their order: whether the camera stands inside them, then how near.
    std::vector<std::pair<std::pair<bool, float>, DrawRun>> _opaqueByDistance;
    std::vector<ParticleQuad> _blendedParticles, _additiveParticles;
    int _shadowCasters = 0;
    Camera* _camera = nullptr;
    DirectionalLight* _light = nullptr;
    std::vector<ParticleSystem*> _particles;
    std::vector<GroundProjector*> _projectors;
    int _instanceCount = 0;
};

}  // namespace engine
