// One headless frame (logic and physics, no renderer) of the game scene from the real assets,
// booted as the program boots it, with every area bought so that the whole map and all its
// animals are live.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/Registration.h"
#include "app/StandardSystems.h"
#include "bench/InstructionCount.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SaveFolder.h"
#include "engine/prefs/Preferences.h"
#include "game/hunting/Animal.h"
#include "game/territory/ChunkID.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
// The boot's frames up to the game scene, and then the spawners' first fill and the areas'
// opening, are start-up rather than play.
constexpr int MaxBootFrames = 600;
constexpr int WarmUpFrames = 120;

void BM_GameFrame(benchmark::State& state) {
    app::RegisterAllTypes();
    const testing_support::ScratchFolder save;
    int problems = 0;
    const int sink = engine::Log::AddSink([&problems](engine::LogLevel level, std::string_view) {
        if (level != engine::LogLevel::Info) ++problems;
    });
    engine::Log::SetConsoleEnabled(false);
    {
        engine::World world({.assetRoot = std::filesystem::path(HUNTFIELD_SOURCE_DIR) / "assets", .seed = 1});
        // The program's headless systems, with a silent sound device.
        app::InstallStandardSystems(world, {});
        engine::PreferenceStore& store = engine::Preferences::Of(world);
        store.Open(save.Path());
        engine::SaveFolder::Set(world, save.Path());
        // Every area bought, stored as the game stores a purchase.
        for (int id = 0; id < engine::EnumCount<game::ChunkID>(); ++id)
            store.SetInt(engine::EnumToString(static_cast<game::ChunkID>(id)), 1);
        store.CommitFrame();

        world.LoadScene("InitScene");
        int bootFrames = 0;
        for (; bootFrames < MaxBootFrames && world.ActiveSceneName() != "Game"; ++bootFrames)
            world.RunFrame(FrameSeconds);
        if (world.ActiveSceneName() != "Game") {
            state.SkipWithError("the boot did not reach the game scene");
            engine::Log::RemoveSink(sink);
            engine::Log::SetConsoleEnabled(true);
            return;
        }
        for (int i = 0; i < WarmUpFrames; ++i)
            world.RunFrame(FrameSeconds);

        std::vector<double> micros;
        micros.reserve(1 << 16);
        // Kill frames (an animal died in them) are told apart: they start the loot, the pop-up
        // and the counters.
        std::vector<engine::Ref<game::Animal>> animals;
        for (game::Animal* animal : world.FindObjectsOfType<game::Animal>())
            animals.emplace_back(animal);
        const auto dead = [&animals] {
            return std::count_if(animals.begin(), animals.end(),
                                 [](const auto& a) { return a && a->IsDead(); });
        };
        uint64_t allocations = 0, killAllocations = 0;
        int64_t allocatingFrames = 0, killFrames = 0;
        for (auto _ : state) {
            const auto deadBefore = dead();
            const uint64_t allocatedBefore = testing_support::AllocationCount();
            bench::BeginCounted();
            const auto start = std::chrono::steady_clock::now();
            world.RunFrame(FrameSeconds);
            const auto end = std::chrono::steady_clock::now();
            const uint64_t allocated = testing_support::AllocationCount() - allocatedBefore;
            allocations += allocated;
            allocatingFrames += allocated > 0 ? 1 : 0;
            const bool kill = dead() > deadBefore;
            if (kill) {
                ++killFrames;
                killAllocations += allocated;
            }
            // The frame's instructions under callgrind (the kill test above is in them: a few
            // hundred of the frame's hundreds of thousands).
            bench::EndCounted(kill ? "kill frame" : "steady frame");
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        std::sort(micros.begin(), micros.end());
        state.counters["boot_frames"] = bootFrames;
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        // Heap allocations of the timed frames: the mean, and the share of frames with any.
        if (testing_support::CountsEveryAllocation()) {
            const double frames = static_cast<double>(micros.size());
            state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
            state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
            state.counters["allocs_per_kill_frame"] =
                killFrames > 0 ? static_cast<double>(killAllocations) / static_cast<double>(killFrames) : 0.0;
        }
        state.counters["kill_frames"] = static_cast<double>(killFrames);
        state.counters["animals"] = static_cast<double>(world.FindObjectsOfType<game::Animal>().size());
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        state.counters["colliders"] =
            static_cast<double>(world.GetSystem<engine::PhysicsWorld>()->ColliderCount());
    }
    // Warnings and errors logged over the run: a frame that fails is not a fast frame.
    state.counters["log_problems"] = problems;
    engine::Log::RemoveSink(sink);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
