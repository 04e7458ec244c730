// The renderer's cost for a game map's worth of objects: gathering and batching them each
// frame (no GL), and whole frames drawn offscreen (shadow map, meshes, projector, particles).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

/// A `tiles` x `tiles` grid of ground tiles with a trunk, crown, rock, fence post or animal on
/// every third tile, a camera, a sun, a range ring and a smoke effect.
void BuildMap(World& world, int tiles) {
    const char* meshes[] = {"Cylinder", "Cone", "Sphere", "Box", "Capsule"};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 6; ++i)
        materials.push_back(std::make_shared<Material>(Color{0.15f * i, 0.6f, 0.3f, 1}));
    auto add = [&](const char* mesh, glm::vec3 position, const std::shared_ptr<Material>& material) {
        GameObject* object = world.CreateObject(mesh);
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(MeshData::Primitive(mesh));
        renderer->SetMaterial(material);
    };
    for (int x = 0; x < tiles; ++x) {
        for (int z = 0; z < tiles; ++z) {
            const glm::vec3 at(static_cast<float>(x - tiles / 2) * 2.f, 0.f,
                               static_cast<float>(z - tiles / 2) * 2.f);
            add("Plane", at, materials[0]);
            if ((x + z) % 3 == 0) {
                const int kind = (x * 7 + z * 13) % 5;
                add(meshes[kind], at + glm::vec3(0, 0.5f, 0), materials[1 + kind]);
            }
        }
    }
    GameObject* camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 14, -12});
    camera->GetTransform().SetEulerAngles({50, 0, 0});
    camera->AddComponent<Camera>()->SetFog(true, 25, 45);
    GameObject* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<DirectionalLight>();
    world.CreateObject("Range")->AddComponent<GroundProjector>();
    world.CreateObject("Smoke")->AddComponent<ParticleSystem>();
}

void BM_RenderSceneCollect(benchmark::State& state) {
    World world;
    BuildMap(world, static_cast<int>(state.range(0)));
    RenderScene scene;
    for (auto _ : state) {
        scene.Collect(world);
        benchmark::DoNotOptimize(scene.InstanceCount());
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    state.counters["batches"] = static_cast<double>(scene.Batches().size());
}
BENCHMARK(BM_RenderSceneCollect)->Arg(45)->Unit(benchmark::kMicrosecond);

void BM_RenderMapFrame(benchmark::State& state) {
    Window window;
    if (!window.Open({.width = 540, .height = 960, .vsync = false, .offscreen = true})) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    {
        World world;
        BuildMap(world, static_cast<int>(state.range(0)));
        auto& renderer = world.AddSystem<Renderer>();
        if (!renderer.Initialize()) {
            state.SkipWithError(renderer.Error().c_str());
            return;
        }
        window.PumpEvents(world);
        for (auto _ : state) {
            world.RunFrame(1.0 / 60.0);
            // Waits for the frame to be drawn, so that the time is the whole frame's.
            benchmark::DoNotOptimize(renderer.ReadPixels().rgba.data());
            window.Present();
        }
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        state.counters["drawCalls"] = renderer.Stats().drawCalls;
        state.counters["triangles"] = static_cast<double>(renderer.Stats().triangles);
    }
}
BENCHMARK(BM_RenderMapFrame)->Arg(45)->Unit(benchmark::kMillisecond);

}  // namespace
