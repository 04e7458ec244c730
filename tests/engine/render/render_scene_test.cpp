// Batching is decided without GL: what one frame would draw, and in how many draw calls.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Frustum.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

TEST(RenderScene, GroupsByMeshAndMaterialAndSkipsWhatIsNotShown) {
    World world;
    auto grass = std::make_shared<Material>(Color{0, 1, 0, 1});
    auto bark = std::make_shared<Material>(Color{0.5f, 0.3f, 0, 1});
    for (int i = 0; i < 1000; ++i)
        AddMesh(world, "Plane", {i * 1.f, 0, 0}, grass);
    for (int i = 0; i < 300; ++i) {
        AddMesh(world, "Cylinder", {i * 1.f, 1, 0}, bark);
        AddMesh(world, "Cone", {i * 1.f, 2, 0}, grass);
    }
    AddMesh(world, "Box", {0, 0, 0}, nullptr);  // the default material
    AddMesh(world, "Box", {0, 0, 0}, nullptr);
    // Not drawn: a disabled renderer, an inactive object, no mesh.
    AddMesh(world, "Box", {0, 0, 0}, grass).SetEnabled(false);
    AddMesh(world, "Box", {0, 0, 0}, grass).GetGameObject().SetActive(false);
    AddMesh(world, "Box", {0, 0, 0}, grass).SetMesh(nullptr);
    world.CreateObject("Smoke")->AddComponent<ParticleSystem>();
    world.CreateObject("Ring")->AddComponent<GroundProjector>()->SetEnabled(false);

    // The same camera and light as the lookups give: the first enabled ones.
    AddCamera(world, {0, 0, 0}).SetEnabled(false);
    Camera& camera = AddCamera(world, {0, 0, 0});
    world.CreateObject("Sun")->AddComponent<DirectionalLight>();

    RenderScene scene;
    scene.Collect(world);
    EXPECT_EQ(scene.MainCamera(), &camera);
    EXPECT_EQ(scene.MainCamera(), Camera::Main(world));
    EXPECT_EQ(scene.Light(), DirectionalLight::Find(world));
    ASSERT_NE(scene.Light(), nullptr);
    ASSERT_EQ(scene.Batches().size(), 4u);
    EXPECT_EQ(scene.InstanceCount(), 1000 + 600 + 2);
    EXPECT_EQ(scene.Batches()[0].instances.size(), 1000u);
    EXPECT_EQ(scene.Batches()[0].mesh, MeshData::Primitive("Plane"));
    EXPECT_EQ(scene.Batches()[3].material, Material::Default());
    EXPECT_EQ(scene.Batches()[3].instances.size(), 2u);
    EXPECT_EQ(scene.ParticleSystems().size(), 1u);
    EXPECT_TRUE(scene.Projectors().empty());

    // A pair no longer drawn is gone from the next frame's batches.
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>())
        if (renderer->Mesh() == MeshData::Primitive("Cylinder")) renderer->SetEnabled(false);
    scene.Collect(world);
    ASSERT_EQ(scene.Batches().size(), 3u);
    EXPECT_EQ(scene.Batches()[1].mesh, MeshData::Primitive("Cone"));
    EXPECT_EQ(scene.Batches()[1].instances.size(), 300u);
    EXPECT_EQ(scene.InstanceCount(), 1000 + 300 + 2);
}

TEST(RenderScene, OpaqueColoursShareABatchAndTransparentMaterialsKeepTheirOwn) {
    World world;
    const auto tinted = [](Color color, bool lit, bool transparent, bool shadows = true) {
        auto material = std::make_shared<Material>(color, lit, transparent);
        material->SetCastShadows(shadows);
        return material;
    };
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, glass{1, 1, 1, 0.5f};
    AddMesh(world, "Box", {0, 0, 0}, tinted(red, true, false));
    AddMesh(world, "Box", {1, 0, 0}, tinted(blue, true, false));
    AddMesh(world, "Box", {2, 0, 0}, tinted(red, false, false));        // unlit: its own batch
    AddMesh(world, "Box", {3, 0, 0}, tinted(red, true, false, false));  // casts no shadow
    const auto pane = tinted(glass, true, true);
    AddMesh(world, "Box", {4, 0, 0}, pane);
    AddMesh(world, "Box", {5, 0, 0}, pane);
    AddMesh(world, "Box", {6, 0, 0}, tinted(glass, true, true));  // an equal but separate material

    RenderScene scene;
    scene.Collect(world);
    ASSERT_EQ(scene.Batches().size(), 5u);
    const MeshBatch& lit = scene.Batches()[0];
    ASSERT_EQ(lit.instances.size(), 2u);
    EXPECT_EQ(lit.instances[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(lit.instances[1].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(scene.Batches()[3].instances.size(), 2u);
    EXPECT_EQ(scene.Batches()[3].material, pane);
}

// Faded scenery is blended with the transparent meshes but still batched by mesh and lighting
// whatever its colours, and goes back to its opaque batch once it is whole again.
TEST(RenderScene, FadedRenderersShareOneBlendedBatchPerMeshAndKeepTheirShadows) {
    World world;
    world.GetScreen().Resize(400, 400);
    Camera& camera = AddCamera(world, {0, 0, 0});
    auto green = std::make_shared<Material>(Color{0, 1, 0, 1});
    auto brown = std::make_shared<Material>(Color{0.5f, 0.3f, 0, 1});
    AddMesh(world, "Box", {0, 0, 10}, green);
    MeshRenderer& near = AddMesh(world, "Box", {0, 0, 8}, green);
    MeshRenderer& far = AddMesh(world, "Box", {0, 0, 12}, brown);
    near.SetFade(0.25f);
    far.SetFade(0.5f);

    RenderScene scene;
    scene.Collect(world);
    ASSERT_EQ(scene.Batches().size(), 2u);
    const glm::mat4 view = camera.ProjectionMatrix() * camera.ViewMatrix();
    const glm::mat4 light = glm::ortho(-50.f, 50.f, -50.f, 50.f, -50.f, 50.f);
    scene.Cull(view, {0, 0, 0}, &light);
    ASSERT_EQ(scene.OpaqueDraws().size(), 1u);
    EXPECT_EQ(scene.OpaqueDraws()[0].count, 1u);
    ASSERT_EQ(scene.TransparentDraws().size(), 1u) << "one draw call for both colours";
    const DrawRun& run = scene.TransparentDraws()[0];
    ASSERT_EQ(run.count, 2u);
    EXPECT_EQ(scene.Instances()[run.first].color, glm::vec4(0.5f, 0.3f, 0, 0.5f)) << "far first";
    EXPECT_EQ(scene.Instances()[run.first + 1].color, glm::vec4(0, 1, 0, 0.25f));
    EXPECT_EQ(scene.ShadowCasterCount(), 3) << "faded scenery still casts its shadow";

    near.SetFade(1.f);
    far.SetFade(1.f);
    scene.Collect(world);
    ASSERT_EQ(scene.Batches().size(), 1u);
    EXPECT_FALSE(scene.Batches()[0].Transparent());
    EXPECT_EQ(scene.Batches()[0].instances.size(), 3u);
}

TEST(RenderScene, CullKeepsWhatTheViewAndTheLightSeeInOneInstanceList) {
    World world;
    world.GetScreen().Resize(400, 400);
    Camera& camera = AddCamera(world, {0, 0, 0});  // looks along +z
    camera.SetFarClipPlane(100.f);
    auto lit = std::make_shared<Material>(Color{1, 0, 0, 1});
    auto unlit = std::make_shared<Material>(Color{0, 1, 0, 1}, false);
    auto glass = std::make_shared<Material>(Color{1, 1, 1, 0.5f}, true, true);
    AddMesh(world, "Box", {0, 0, 10}, lit);
    AddMesh(world, "Box", {0, 0, -10}, lit);  // behind the camera
    AddMesh(world, "Box", {1, 0, 20}, unlit);
    AddMesh(world, "Sphere", {0, 0, 500}, lit);  // beyond the far plane
    AddMesh(world, "Box", {0, 0, 5}, glass);
    AddMesh(world, "Box", {0, 0, 30}, glass);
    AddMesh(world, "Box", {0, 0, -30}, glass);  // behind

    RenderScene scene;
    scene.Collect(world);
    const glm::mat4 view = camera.ProjectionMatrix() * camera.ViewMatrix();
    // A light volume that takes in everything near the origin (not the far sphere).
    const glm::mat4 light = glm::ortho(-50.f, 50.f, -50.f, 50.f, -50.f, 50.f);
    scene.Cull(view, {0, 0, 0}, &light);

    // Casters: the boxes in view of both opaque batches in one run; the sphere is outside the
    // light, and the box behind the camera is inside it but casts away from the view (the
    // light travels along -z).
    ASSERT_EQ(scene.ShadowDraws().size(), 1u);
    EXPECT_EQ(scene.ShadowDraws()[0].batch->mesh, MeshData::Primitive("Box"));
    EXPECT_EQ(scene.ShadowDraws()[0].count, 2u);
    EXPECT_EQ(scene.ShadowCasterCount(), 2);

    ASSERT_EQ(scene.OpaqueDraws().size(), 2u);
    EXPECT_EQ(scene.OpaqueDraws()[0].count, 1u);
    const InstanceData& front = scene.Instances()[scene.OpaqueDraws()[0].first];
    EXPECT_EQ(front.model[3], glm::vec4(0, 0, 10, 1));
    EXPECT_EQ(front.color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(scene.OpaqueDraws()[1].batch->material->Lit());
    EXPECT_EQ(scene.Instances()[scene.OpaqueDraws()[1].first].color, glm::vec4(0, 1, 0, 1));

    // The transparent boxes in view, far to near.
    ASSERT_EQ(scene.TransparentDraws().size(), 1u);
    const DrawRun& run = scene.TransparentDraws()[0];
    ASSERT_EQ(run.count, 2u);
    EXPECT_EQ(scene.Instances()[run.first].model[3].z, 30.f);
    EXPECT_EQ(scene.Instances()[run.first + 1].model[3].z, 5.f);
    EXPECT_EQ(scene.Instances().size(), 2u + 2u + 2u);

    // Without a light, no casters and nothing of theirs in the list.
    scene.Cull(view, {0, 0, 0}, nullptr);
    EXPECT_TRUE(scene.ShadowDraws().empty());
    EXPECT_EQ(scene.ShadowCasterCount(), 0);
    EXPECT_EQ(scene.Instances().size(), 4u);
}

TEST(RenderScene, ShadowCastersAreThoseWhoseShadowCanFallIntoTheView) {
    World world;
    world.GetScreen().Resize(400, 400);
    Camera& camera = AddCamera(world, {0, 0, 0});  // looks along +z
    camera.SetFarClipPlane(100.f);
    auto lit = std::make_shared<Material>(Color{1, 1, 1, 1});
    const std::vector<glm::vec3> kept = {{0, 0, 10}, {0, 20, 10}};        // in view; above it
    const std::vector<glm::vec3> dropped = {{30, 20, 10}, {0, -20, 10}};  // above the side; below
    for (const auto* places : {&kept, &dropped})
        for (const glm::vec3& place : *places)
            AddMesh(world, "Box", place, lit);

    RenderScene scene;
    scene.Collect(world);
    // A light straight down over a box that takes in all of them.
    const glm::mat4 light = glm::orthoLH_NO(-50.f, 50.f, -50.f, 50.f, -50.f, 50.f) *
                            glm::lookAtLH(glm::vec3(0), glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
    scene.Cull(camera.ProjectionMatrix() * camera.ViewMatrix(), {0, 0, 0}, &light);
    ASSERT_EQ(scene.ShadowDraws().size(), 1u);
    std::vector<glm::vec3> casters;
    for (size_t i = 0; i < scene.ShadowDraws()[0].count; ++i)
        casters.emplace_back(scene.Instances()[scene.ShadowDraws()[0].first + i].model[3]);
    EXPECT_EQ(casters, kept);
}

/// The z of each instance of a run, in drawing order.
std::vector<float> RunDepths(const RenderScene& scene, const DrawRun& run) {
    std::vector<float> z;
    for (size_t i = run.first; i < run.first + run.count; ++i)
        z.push_back(scene.Instances()[i].model[3].z);
    return z;
}

TEST(RenderScene, OpaqueRunsGoNearToFarAndWhatHoldsTheCameraComesLast) {
    World world;
    world.GetScreen().Resize(400, 400);
    Camera& camera = AddCamera(world, {0, 0, 0});  // looks along +z
    camera.SetFarClipPlane(300.f);
    auto lit = std::make_shared<Material>(Color{1, 1, 1, 1});
    AddMesh(world, "Plane", {0, -1, 0}, lit, {200, 1, 200});  // the ground, first in the hierarchy
    for (float z : {30.f, 10.f, 20.f})
        AddMesh(world, "Box", {0, 0, z}, lit);
    for (float z : {40.f, 15.f})
        AddMesh(world, "Sphere", {0, 0, z}, lit);
    AddMesh(world, "Plane", {0, 0, 5}, lit);  // a small plane, nearer than anything

    RenderScene scene;
    scene.Collect(world);
    ASSERT_EQ(scene.Batches().size(), 3u);
    scene.Cull(camera.ProjectionMatrix() * camera.ViewMatrix(), {0, 0, 0}, nullptr);

    // Each batch near to far, batches by their nearest instance; the ground's plane is a run of
    // its own after everything that stands on it, though its batch also holds the nearest one.
    const std::vector<DrawRun>& runs = scene.OpaqueDraws();
    ASSERT_EQ(runs.size(), 4u);
    const auto plane = MeshData::Primitive("Plane");
    EXPECT_EQ(runs[0].batch->mesh, plane);
    EXPECT_EQ(RunDepths(scene, runs[0]), std::vector<float>({5}));
    EXPECT_EQ(runs[1].batch->mesh, MeshData::Primitive("Box"));
    EXPECT_EQ(RunDepths(scene, runs[1]), std::vector<float>({10, 20, 30}));
    EXPECT_EQ(runs[2].batch->mesh, MeshData::Primitive("Sphere"));
    EXPECT_EQ(RunDepths(scene, runs[2]), std::vector<float>({15, 40}));
    EXPECT_EQ(runs[3].batch, runs[0].batch);
    ASSERT_EQ(runs[3].count, 1u);
    EXPECT_EQ(scene.Instances()[runs[3].first].model[3].y, -1.f);

    // Seen from far beyond, the order turns round, and the ground, now outside the camera's
    // reach, goes by its far side like the rest: one run a batch.
    scene.Cull(camera.ProjectionMatrix() * camera.ViewMatrix(), {0, 0, 1000}, nullptr);
    ASSERT_EQ(scene.OpaqueDraws().size(), 3u);
    EXPECT_EQ(RunDepths(scene, scene.OpaqueDraws()[0]), std::vector<float>({40, 15}));
    EXPECT_EQ(RunDepths(scene, scene.OpaqueDraws()[1]), std::vector<float>({30, 20, 10}));
    EXPECT_EQ(RunDepths(scene, scene.OpaqueDraws()[2]), std::vector<float>({5, 0}));
}

TEST(RenderScene, BoundingSpheresFollowPoseAndScale) {
    World world;
    GameObject& parent = *world.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale(glm::vec3(2.f));
    MeshRenderer& sphere = AddMesh(world, "Sphere", {0, 0, 0}, nullptr, {4, 1, 1});
    sphere.GetGameObject().GetTransform().SetParent(&parent.GetTransform(), false);
    sphere.GetGameObject().GetTransform().SetLocalPosition({0, 3, 0});

    RenderScene scene;
    scene.Collect(world);
    ASSERT_EQ(scene.Batches().size(), 1u);
    const MeshInstance& instance = scene.Batches()[0].instances[0];
    EXPECT_NEAR(glm::distance(instance.center, glm::vec3(10, 6, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(instance.radius, 0.5f * 4 * 2, 1e-4f);  // the widest axis
}

/// A stopped effect at `position` holding one still particle there.
void AddParticle(World& world, const glm::vec3& position, bool additive, bool worldSpace) {
    GameObject* object = world.CreateObject("Effect");
    object->GetTransform().SetPosition(position);
    auto* system = object->AddComponent<ParticleSystem>();
    const TypeInfo& type = *TypeRegistry::Global().Find<ParticleSystem>();
    ReadContext context{"test", {}, &world, {}};
    const std::string fields = std::string(R"({"_startSpeed": 0, "_shapeRadius": 0, "_additive": )") +
                               (additive ? "true" : "false") + R"(, "_worldSpace": )" +
                               (worldSpace ? "true" : "false") + "}";
    type.ReadFields(type.Self(system), Value::Parse(fields), context);
    system->Stop(true);
    system->Emit(1);
}

std::vector<float> Depths(const std::vector<ParticleQuad>& quads) {
    std::vector<float> z;
    for (const ParticleQuad& quad : quads)
        z.push_back(quad.center.z);
    return z;
}

TEST(RenderScene, BlendedParticlesSortFarToNearAndAdditiveOnesKeepTheirOrder) {
    RegisterRenderTypes(TypeRegistry::Global());
    World world;
    AddParticle(world, {0, 0, 10}, false, false);
    AddParticle(world, {0, 0, 30}, false, true);
    AddParticle(world, {0, 0, 5}, true, false);
    AddParticle(world, {0, 0, 20}, false, false);
    AddParticle(world, {0, 0, 40}, true, true);

    RenderScene scene;
    scene.Collect(world);
    scene.SortParticles({0, 0, 0});
    EXPECT_EQ(Depths(scene.BlendedParticles()), (std::vector<float>{30, 20, 10}));
    EXPECT_EQ(Depths(scene.AdditiveParticles()), (std::vector<float>{5, 40}));
    EXPECT_FLOAT_EQ(scene.BlendedParticles()[0].distance, 30.f);

    // From beyond them the blended order turns round; the additive one stays.
    scene.SortParticles({0, 0, 50});
    EXPECT_EQ(Depths(scene.BlendedParticles()), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(Depths(scene.AdditiveParticles()), (std::vector<float>{5, 40}));
}

TEST(Frustum, CullsSpheresOutsideTheView) {
    World world;
    world.GetScreen().Resize(400, 400);
    Camera& camera = AddCamera(world, {0, 0, 0});
    camera.SetFieldOfView(90.f);
    camera.SetFarClipPlane(100.f);
    const Frustum frustum(camera.ProjectionMatrix() * camera.ViewMatrix());
    struct Case {
        glm::vec3 center;
        float radius;
        bool visible;
    };
    const Case cases[] = {{{0, 0, 10}, 1, true},    {{0, 0, -10}, 1, false},   {{0, 0, -10}, 11, true},
                          {{12, 0, 10}, 1, false},  {{12, 0, 10}, 2, true},    {{0, 0, 150}, 10, false},
                          {{0, -20, 10}, 5, false}, {{0, 0, 0.1f}, 0.5f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(frustum.Intersects(c.center, c.radius), c.visible)
            << c.center.x << ", " << c.center.y << ", " << c.center.z << " r " << c.radius;

    // Swept: seen when any place along the way is, even with both ends outside different planes.
    struct Sweep {
        glm::vec3 center, sweep;
        bool visible;
    };
    const Sweep sweeps[] = {{{-20, 0, 10}, {40, 0, 0}, true},    // across the view
                            {{-20, 0, 10}, {-10, 0, 0}, false},  // away from it
                            {{0, 0, -10}, {0, 0, 5}, false},     // stops short of the near plane
                            {{0, 0, -10}, {0, 0, 20}, true},
                            {{0, 0, 10}, {0, 0, 0}, true}};
    for (const Sweep& c : sweeps)
        EXPECT_EQ(frustum.IntersectsSwept(c.center, 1.f, c.sweep), c.visible)
            << c.center.x << ", " << c.center.y << ", " << c.center.z << " along " << c.sweep.x << ", "
            << c.sweep.y << ", " << c.sweep.z;
}

}  // namespace
}  // namespace engine::test
