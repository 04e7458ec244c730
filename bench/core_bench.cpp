// The frame loop's own cost: dispatching per-frame calls to many components, and a per-frame
// search by type for something the scene lacks.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_ComponentDispatch(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    engine::World world;
    // Ten per object on a thousand objects.
    for (int o = 0; o < components / 10; ++o) {
        engine::GameObject* object = world.CreateObject("Object");
        for (int c = 0; c < 10; ++c)
            object->AddComponent<Ticker>();
    }
    world.RunFrame(1.0 / 60);  // runs the first-frame calls
    for (auto _ : state)
        world.RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * components);
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations() * components),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ComponentDispatch)->Arg(10000);

struct Absent : engine::Component {};

void BM_FindMissingType(benchmark::State& state) {
    engine::World world;
    for (int o = 0; o < state.range(0); ++o)
        world.CreateObject("Object")->AddComponent<Ticker>();
    // A component added now and then, as a game adds them: each search after it walks again.
    const int addEvery = 60;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % addEvery == 0) world.CreateObject("Spawned")->AddComponent<Ticker>();
        benchmark::DoNotOptimize(world.FindObjectOfType<Absent>());
    }
}
BENCHMARK(BM_FindMissingType)->Arg(8000);

}  // namespace
