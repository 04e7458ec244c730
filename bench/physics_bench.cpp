// Physics: the aiming query, one step of trigger bookkeeping, and one character move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::BoxCollider;
using engine::CharacterController;
using engine::Collider;
using engine::PhysicsWorld;
using engine::World;

/// `count` static boxes of random size on a square grid with 4 units between centres.
void ScatterBoxes(World& world, int count, engine::Random& random) {
    // 1000 boxes give side = 32 (the root is about 31.6), so i = 33 lands in column 1, row 1, at x
    // = 4, z = 4. Rounding up keeps rows from outnumbering columns.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = world.CreateObject("box");
        object->GetTransform().SetPosition(
            {4.f * static_cast<float>(i % side), 0.5f, 4.f * static_cast<float>(i / side)});
        // At most 2 units wide on a spacing of 4, so neighbouring boxes stay at least 2 units
        // apart and never overlap.
        const float size = random.Range(0.5f, 2.f);
        object->AddComponent<BoxCollider>()->SetSize({size, 1.f, size});
    }
}

void BM_OverlapSphere(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    // A fixed seed repeats the same boxes and query points, which keeps runs comparable.
    engine::Random random(7);
    const int count = static_cast<int>(state.range(0));
    ScatterBoxes(world, count, random);
    for (int i = 0; i < 10; ++i)
        world.RunFrame(0.02);
    // For 1000 boxes this is about 126.5, just past the last centres at 4 * 31 = 124, so the
    // queries cover the whole grid.
    const float extent = 4.f * std::sqrt(static_cast<float>(count));
    std::vector<glm::vec3> centers;
    // The centres are drawn ahead of time so that random numbers cost nothing inside the timed
    // loop.
    for (int i = 0; i < 256; ++i)
        centers.push_back({random.Range(0.f, extent), 0.5f, random.Range(0.f, extent)});
    // Room for 16 colliders. A radius of 10 covers about 314 square units, some 20 boxes at one
    // per 16 square units, so away from the edges more boxes are in reach than fit.
    Collider* buffer[16];
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += physics.OverlapSphere(centers[next], 10.f, buffer, 16);
        next = (next + 1) % centers.size();
    }
    state.counters["hits/query"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSphere)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Times OnPhysicsStep by calling it directly, so the rest of a frame does not count.
void BM_TriggerStep(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = world.CreateObject("zone");
        object->GetTransform().SetPosition(
            {3.f * static_cast<float>(i % side), 1.f, 3.f * static_cast<float>(i / side)});
        auto* zone = object->AddComponent<BoxCollider>();
        // Zones 2 units wide stand 3 apart, which leaves gaps of 1 unit where the hero can be
        // outside them.
        zone->SetSize({2.f, 2.f, 2.f});
        zone->SetIsTrigger(true);
    }
    engine::GameObject* hero = world.CreateObject("hero");
    hero->AddComponent<CharacterController>()->SetCenter({0.f, 1.f, 0.f});
    world.RunFrame(0.02);
    // The hero walks a circle through the zones at 5 units/s: enters, stays and exits each step.
    const float middle = 1.5f * static_cast<float>(side);
    float angle = 0.f;
    for (auto _ : state) {
        // For 200 zones side is 15 and middle 22.5, so the circle's radius is 18 and one pass
        // moves the hero 18 * 0.1 / 22.5 = 0.08 units.
        angle += 0.1f / middle;
        hero->GetTransform().SetPosition(
            {middle + 0.8f * middle * std::cos(angle), 0.f, middle + 0.8f * middle * std::sin(angle)});
        physics.OnPhysicsStep(world, 0.02f);
    }
}
BENCHMARK(BM_TriggerStep)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CharacterMove(benchmark::State& state) {
    World world;
    world.AddSystem<PhysicsWorld>();
    engine::Random random(11);
    engine::GameObject* ground = world.CreateObject("ground");
    // With a height of 1 this puts the ground's top at y = 0, where the boxes stand. It reaches
    // from -36 to 164 on x and z, well past the grid.
    ground->GetTransform().SetPosition({64.f, -0.5f, 64.f});
    ground->AddComponent<BoxCollider>()->SetSize({200.f, 1.f, 200.f});
    ScatterBoxes(world, 999, random);
    engine::GameObject* hero = world.CreateObject("hero");
    // Midway between four box centres, whose boxes reach at most 1 unit outwards, so the walk does
    // not begin inside one.
    hero->GetTransform().SetPosition({2.f, 0.f, 2.f});
    auto* character = hero->AddComponent<CharacterController>();
    character->SetCenter({0.f, 1.f, 0.f});
    world.RunFrame(0.02);
    // A walk at 5 units/s that turns slowly, so it meets boxes and slides along them.
    float heading = 0.3f;
    double travelled = 0.0;
    for (auto _ : state) {
        // Unhindered, 0.1 units per 0.01 radians makes a circle of radius 10, so the walk keeps
        // coming round instead of leaving the map.
        heading += 0.01f;
        const glm::vec3 before = hero->GetTransform().Position();
        // The small downward part presses the character against the ground, so each move has to
        // deal with the floor as well as with the boxes.
        character->Move({0.1f * std::cos(heading), -0.01f, 0.1f * std::sin(heading)});
        travelled += glm::length(hero->GetTransform().Position() - before);
    }
    // How far each move got (0.1 when nothing is in the way), so a stuck walk shows.
    state.counters["units/move"] = benchmark::Counter(travelled / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace
