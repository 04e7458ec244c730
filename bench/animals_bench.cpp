// A fixed wandering-herd workload, built from engine components only so that it can be set up
// the same way in another engine: ground, static obstacles, N wandering animals with an obstacle
// probe, a hunter looking for the nearest animal, a few trigger volumes and two looping tweens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "bench/InstructionCount.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/AllocationCounter.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::World;

// Layer numbers are bit positions in the query masks: 1 << ObstacleLayer is 1 << 10 = 1024, which
// selects obstacles and leaves out ground, animals and zones.
constexpr int ObstacleLayer = 10;
constexpr int AnimalLayer = 9;
constexpr int GroundLayer = 12;
constexpr int TriggerLayer = 11;
constexpr float FrameSeconds = 1.f / 60.f;
// One benchmark iteration is 60 frames, one second of simulated time; the same number of frames
// runs untimed as warm-up.
constexpr int FramesPerIteration = 60;

/// Walks to random points of its rectangle, idles 1–3 s on arrival, and turns away early when
/// the probe ahead meets an obstacle.
class BenchWanderer : public engine::Component {
public:
    // min and max bound a rectangle on the ground, so their y is the world's z. Each animal draws
    // from its own seeded generator, so its choices do not shift when another animal draws more or
    // fewer numbers.
    BenchWanderer(glm::vec2 min, glm::vec2 max, float speed, uint64_t seed)
        : _min(min), _max(max), _speed(speed), _random(seed) {}

    void Start() override { PickDestination(); }

    // A positive _idle means standing and counting down; otherwise the animal walks. The frame in
    // which the countdown ends only picks the next point, and walking resumes in the frame after
    // it.
    void Update() override {
        const float dt = GetWorld().GetTime().DeltaTime();
        if (_idle > 0.f) {
            _idle -= dt;
            if (_idle <= 0.f) PickDestination();
            return;
        }
        engine::Transform& transform = GetTransform();
        const glm::vec3 position = transform.Position();
        const glm::vec3 toTarget = _destination - position;
        const float distance = glm::length(toTarget);
        const float step = _speed * dt;
        // Snapping to the point avoids overshooting it, and also keeps a zero distance from
        // reaching the division below. At speed 2 and 60 frames a second a step is about 0.033
        // units.
        if (distance <= step) {
            transform.SetPosition(_destination);
            _idle = _random.Range(1.f, 3.f);
            return;
        }
        const glm::vec3 direction = toTarget / distance;
        transform.SetPosition(position + direction * step);
        // Needs a unit direction that is not parallel to up; both hold here, as positions and
        // destinations all lie at y = 0.
        const glm::quat facing = glm::quatLookAtLH(direction, glm::vec3(0.f, 1.f, 0.f));
        // Turns by a share of the remaining angle, about 0.083 at 60 frames a second. The cap
        // matters for frames longer than 0.2 s, where the share would pass 1 and the turn would
        // overshoot.
        transform.SetRotation(glm::slerp(transform.Rotation(), facing, std::min(1.f, dt * 5.f)));
    }

    void FixedUpdate() override {
        // Standing animals cast nothing, so the physics load depends on how many are walking.
        if (_idle > 0.f) return;
        engine::Transform& transform = GetTransform();
        engine::RaycastHit hit;
        // Cast from 0.8 above the feet, the centre of the animal's capsule; every obstacle is at
        // least 1 unit tall and so reaches that height.
        const glm::vec3 origin = transform.Position() + glm::vec3(0.f, 0.8f, 0.f);
        // The probe follows the facing, which lags behind the direction of travel while Update()
        // eases the turn. One obstacle can therefore be hit on several steps in a row, each
        // counted and each choosing a new point.
        if (_physics->SphereCast(origin, 0.5f, transform.Forward(), 2.f, hit, 1 << ObstacleLayer)) {
            ++probeHits;
            PickDestination();
        }
    }

    // Must be called before the first frame, since FixedUpdate() uses the pointer unchecked; the
    // physics world has to outlive the component's updates.
    void SetPhysics(const PhysicsWorld& physics) { _physics = &physics; }
    int64_t probeHits = 0;

private:
    void PickDestination() {
        _destination = {_random.Range(_min.x, _max.x), 0.f, _random.Range(_min.y, _max.y)};
    }

    glm::vec2 _min;
    glm::vec2 _max;
    float _speed;
    engine::Random _random;
    const PhysicsWorld* _physics = nullptr;
    glm::vec3 _destination{0.f};
    float _idle = 0.f;
};

/// Every frame, the nearest animal within 10 units of the centre.
class BenchHunter : public engine::Component {
public:
    void Update() override {
        const glm::vec3 center = GetTransform().Position();
        // At most 16 colliders are asked for, and the nearest is chosen among those returned.
        Collider* buffer[16];
        const int count = _physics->OverlapSphere(center, 10.f, buffer, 16, 1 << AnimalLayer);
        float best = std::numeric_limits<float>::max();
        Collider* nearest = nullptr;
        for (int i = 0; i < count; ++i) {
            const glm::vec3 offset = buffer[i]->GetTransform().Position() - center;
            // Squared distances order the same way as distances and need no square root.
            const float d = glm::dot(offset, offset);
            if (d < best) {
                best = d;
                nearest = buffer[i];
            }
        }
        if (nearest) ++framesWithTarget;
    }

    void SetPhysics(const PhysicsWorld& physics) { _physics = &physics; }
    int64_t framesWithTarget = 0;

private:
    const PhysicsWorld* _physics = nullptr;
};

/// Counts animals walking in.
class BenchZone : public engine::Component {
public:
    void OnTriggerEnter(Collider&) override { ++enters; }
    int64_t enters = 0;
};

GameObject* StaticBox(World& world, const char* name, glm::vec3 position, glm::vec3 size, int layer) {
    GameObject* object = world.CreateObject(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    object->AddComponent<BoxCollider>()->SetSize(size);
    return object;
}

void BM_AnimalsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    engine::TweenSystem& tweens = engine::Tweens(world);
    // The fixed seed gives every run the same layout. Draws inside braces are evaluated left to
    // right, so the order is settled by the language; adding a draw shifts everything placed after
    // it.
    engine::Random random(2024);

    // Centred at -0.5 with height 1, so its top face is at y = 0, where the animals walk.
    StaticBox(world, "Ground", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f}, GroundLayer);
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 size{random.Range(1.f, 3.f), random.Range(1.f, 3.f), random.Range(1.f, 3.f)};
        StaticBox(world, "Obstacle", {random.Range(-100.f, 100.f), size.y / 2.f, random.Range(-100.f, 100.f)},
                  size, ObstacleLayer);
    }

    std::vector<BenchWanderer*> animals;
    for (int i = 0; i < count; ++i) {
        // Each animal roams a 40 x 40 square around its centre. With centres within 80 of the
        // origin, no square reaches past 100, the edge of the ground.
        const glm::vec2 center{random.Range(-80.f, 80.f), random.Range(-80.f, 80.f)};
        const glm::vec2 min = center - 20.f;
        const glm::vec2 max = center + 20.f;
        GameObject* animal = world.CreateObject("Animal");
        animal->SetLayer(AnimalLayer);
        animal->GetTransform().SetPosition({random.Range(min.x, max.x), 0.f, random.Range(min.y, max.y)});
        auto* capsule = animal->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.6f);
        capsule->SetCenter({0.f, 0.8f, 0.f});
        // Tracked against the trigger volumes, as a moving body would be.
        capsule->SetMoving(true);
        // About one animal in ten moves at double speed.
        const float speed = random.Value() < 0.1f ? 4.f : 2.f;
        auto* wanderer =
            animal->AddComponent<BenchWanderer>(min, max, speed, 1000u + static_cast<uint64_t>(i));
        wanderer->SetPhysics(physics);
        // The world owns the components; these pointers are kept only to add up the hits at the
        // end, while the world is still alive.
        animals.push_back(wanderer);
    }

    GameObject* hunterObject = world.CreateObject("Hunter");
    auto* hunter = hunterObject->AddComponent<BenchHunter>();
    hunter->SetPhysics(physics);

    std::vector<BenchZone*> zones;
    for (int i = 0; i < 5; ++i) {
        GameObject* zone =
            StaticBox(world, "Zone", {random.Range(-30.f, 30.f), 2.f, random.Range(-30.f, 30.f)},
                      {4.f, 4.f, 4.f}, TriggerLayer);
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zones.push_back(zone->AddComponent<BenchZone>());
    }

    GameObject* flag = world.CreateObject("Flag");
    // Both tweens loop without end, so they are still running in the last timed frame however many
    // iterations are made.
    tweens.Move(flag->GetTransform(), {0.f, 3.f, 0.f}, 1.5f).SetLoops(-1, engine::LoopType::Yoyo);
    GameObject* vane = world.CreateObject("Vane");
    // The angle is in radians: 3 is about 172 degrees.
    tweens.Rotate(vane->GetTransform(), glm::angleAxis(3.f, glm::vec3(0.f, 1.f, 0.f)), 2.f)
        .SetLoops(-1, engine::LoopType::Restart);

    // Starts, first sync of every collider and the first legs happen before timing.
    for (int i = 0; i < FramesPerIteration; ++i)
        world.RunFrame(FrameSeconds);

    uint64_t allocations = 0;
    for (auto _ : state) {
        // The allocation readings are taken outside the instruction marks, so reading the counter
        // does not add to the profiled instructions.
        const uint64_t allocatedBefore = testing_support::AllocationCount();
        bench::BeginCounted();
        for (int i = 0; i < FramesPerIteration; ++i)
            world.RunFrame(FrameSeconds);
        bench::EndCounted("herd iteration");
        allocations += testing_support::AllocationCount() - allocatedBefore;
    }

    // Ten iterations are 600 frames. The inverted rate divides the elapsed time by this number:
    // 600 frames in 0.6 s gives 0.001 s per frame.
    const double frames = static_cast<double>(state.iterations()) * FramesPerIteration;
    // Seconds per frame, shown with an SI prefix ("812u" is 812 µs).
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (testing_support::CountsEveryAllocation())
        state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    // The components have counted since the warm-up, which is why 60 frames are added to the
    // divisors below. The hit rate is per simulated second: 30 hits over 540 + 60 frames give 30 *
    // 60 / 600 = 3.
    int64_t probeHits = 0;
    for (const BenchWanderer* animal : animals)
        probeHits += animal->probeHits;
    int64_t enters = 0;
    for (const BenchZone* zone : zones)
        enters += zone->enters;
    // Signs that the workload did what it says: probes hit, zones entered, the hunter found prey.
    state.counters["probe_hits/s"] =
        benchmark::Counter(static_cast<double>(probeHits) * 60.0 / (frames + 60.0));
    // A plain total that grows with the iteration count, so it compares only between runs of equal
    // length.
    state.counters["zone_enters"] = benchmark::Counter(static_cast<double>(enters));
    // A share from 0 to 1 of all frames, warm-up included.
    state.counters["target_frames"] =
        benchmark::Counter(static_cast<double>(hunter->framesWithTarget) / (frames + 60.0));
}
// The argument is the number of animals; the time shown per iteration covers 60 frames, unlike
// per_frame.
BENCHMARK(BM_AnimalsFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
