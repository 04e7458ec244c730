// The particle simulation runs headless: no window, no renderer.
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// Drives a ParticleSystem in fixed time steps and compares counts, positions and over-life values
// with sums done by hand. Make builds a system from JSON through its reflected fields and leaves
// it stopped, so that the test decides between Play and Emit; Run then advances that system alone,
// without a world frame. Two tests build their own systems instead: one to see it start by itself
// in the frame loop, one to give each run a seeded world.
class Particles : public ::testing::Test {
protected:
    // Make dereferences the type lookup at once, so the types must be registered before a test
    // body runs.
    Particles() { RegisterRenderTypes(TypeRegistry::Global()); }

    /// A stopped system on a new object with the given fields (JSON, as in a scene file).
    ParticleSystem& Make(const std::string& fields, const std::string& name = "Effect") {
        GameObject* object = _world.CreateObject(name);
        auto* system = object->AddComponent<ParticleSystem>();
        const TypeInfo& type = *TypeRegistry::Global().Find<ParticleSystem>();
        ReadContext context{"test", {}, &_world, {}};
        type.ReadFields(type.Self(system), Value::Parse(fields), context);
        // A new system plays on awake; stopping it with true also removes its particles, so counts
        // start from zero.
        system->Stop(true);
        return *system;
    }
    static void Run(ParticleSystem& system, int steps, float seconds) {
        for (int i = 0; i < steps; ++i)
            system.Simulate(seconds);
    }

    World _world;
};

TEST_F(Particles, BurstsFireOncePerCycleAndRateEmitsSteadily) {
    ParticleSystem& bursts =
        Make(R"({"_rate": 0, "_duration": 0.5, "_lifetime": 100, "_bursts": [{"time": 0, "count": 3},
                {"time": 0.25, "count": 2}]})");
    // Steps of 0.125 s are exact in binary, so four make one cycle without drift. Step 1 has
    // passed the burst at 0 (3 particles), step 3 the one at 0.25 (5), step 5 is in the second
    // cycle (8) and step 7 is past its second burst (10).
    bursts.Play();
    Run(bursts, 1, 0.125f);
    EXPECT_EQ(bursts.ParticleCount(), 3);
    Run(bursts, 2, 0.125f);
    EXPECT_EQ(bursts.ParticleCount(), 5);
    Run(bursts, 2, 0.125f);  // the second cycle's first burst
    EXPECT_EQ(bursts.ParticleCount(), 8);
    Run(bursts, 2, 0.125f);
    EXPECT_EQ(bursts.ParticleCount(), 10);

    ParticleSystem& steady = Make(R"({"_rate": 4, "_lifetime": 100})");
    steady.Play();
    Run(steady, 10, 0.25f);
    EXPECT_EQ(steady.ParticleCount(), 10);
}

TEST_F(Particles, LifetimeCapAndPlayingState) {
    ParticleSystem& system = Make(
        R"({"_rate": 0, "_looping": false, "_duration": 1, "_lifetime": 0.5, "_maxParticles": 30,
            "_bursts": [{"time": 0, "count": 100}]})");
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    Run(system, 1, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 30);  // capped
    // Now at 0.75 s: no particle is left, but the one-second cycle still runs, and that alone
    // keeps IsPlaying true.
    Run(system, 2, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 0);  // lived their half second
    EXPECT_TRUE(system.IsPlaying());       // the cycle has not ended
    Run(system, 1, 0.25f);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_FALSE(system.IsPlaying());

    // Playing again starts a new cycle; playing while emitting does not restart it.
    system.Play();
    Run(system, 1, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 30);
    system.Clear();
    // This Play comes 0.25 s into the cycle, past the burst at 0. A restart would fire that burst
    // again and give 30.
    system.Play();
    Run(system, 1, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(Particles, StopEndsEmissionAndLetsParticlesLiveOut) {
    ParticleSystem& system = Make(R"({"_rate": 10, "_lifetime": 1})");
    system.Play();
    Run(system, 5, 0.1f);
    const int alive = system.ParticleCount();
    EXPECT_GE(alive, 4);
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    // At 0.7 s even the oldest particle is within its 1 s lifetime, so the count could only change
    // by further emission.
    Run(system, 2, 0.1f);
    EXPECT_EQ(system.ParticleCount(), alive);
    Run(system, 10, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 0);

    system.Play();
    Run(system, 5, 0.1f);
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(Particles, MotionGravityAndOverLifeValues) {
    ParticleSystem& system = Make(
        R"({"_rate": 0, "_lifetime": 2, "_startSpeed": 2, "_coneAngle": 0, "_gravity": 1,
            "_startSize": 1, "_endSize": 3, "_startColor": [1, 0, 0, 1], "_endColor": [0, 0, 1, 0]})");
    Transform& t = system.GetTransform();
    t.SetPosition({1, 5, 0});
    t.SetEulerAngles({0, 90, 0});  // forward is +x
    // Emit adds a particle to a stopped system. The pose is set first because the start velocity
    // must follow the turned forward.
    system.Emit(1);
    ASSERT_EQ(system.ParticleCount(), 1);
    EXPECT_FLOAT_EQ(system.Particles()[0].velocity.x, 2.f);

    Run(system, 100, 0.01f);
    const Particle& p = system.Particles()[0];
    EXPECT_NEAR(p.position.x, 1.f + 2.f, 1e-3f);
    // Integrating in steps misses the exact fall of 4.905 by about 9.81 * 0.01 / 2 = 0.049, hence
    // the wide tolerance.
    EXPECT_NEAR(p.position.y, 5.f - 0.5f * 9.81f, 0.06f);  // a second's fall
    EXPECT_NEAR(system.SizeOf(p), 2.f, 1e-3f);             // half its life
    const Color c = system.ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
}

TEST_F(Particles, SimulateInTheFrameLoopWithoutARenderer) {
    GameObject* object = _world.CreateObject("Smoke");
    auto* system = object->AddComponent<ParticleSystem>();  // plays on awake: 10 a second
    for (int frame = 0; frame < 60; ++frame)
        _world.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(system->IsPlaying());
    // Sixty steps of 1/60 s are rounded, so the tenth particle may fall on either side of the full
    // second.
    EXPECT_NEAR(system->ParticleCount(), 10, 1);

    object->SetActive(false);  // a disabled effect stops and empties
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(Particles, SameSeedSameParticles) {
    const std::string fields =
        R"({"_rate": 0, "_coneAngle": 60, "_startSpeedRandom": 1, "_shapeRadius": 0.5})";
    // Each call has a world of its own, so only the seed can make two results differ. Position
    // plus velocity puts the random offset, direction and speed into one value.
    auto positions = [&](uint64_t seed) {
        World world({.seed = seed});
        auto* system = world.CreateObject("Effect")->AddComponent<ParticleSystem>();
        const TypeInfo& type = *TypeRegistry::Global().Find<ParticleSystem>();
        ReadContext context{"test", {}, &world, {}};
        type.ReadFields(type.Self(system), Value::Parse(fields), context);
        system->Emit(5);
        std::vector<glm::vec3> result;
        for (const Particle& p : system->Particles())
            result.push_back(p.position + p.velocity);
        return result;
    };
    EXPECT_EQ(positions(3), positions(3));
    EXPECT_NE(positions(3), positions(4));
}

}  // namespace
}  // namespace engine::test
