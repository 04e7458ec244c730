// The frame loop's own cost: dispatching per-frame calls to many components.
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

}  // namespace
