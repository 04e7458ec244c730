// One frame of the tween phase with N position tweens running on N objects.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace {

void BM_TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::TweenSystem& tweens = engine::Tweens(world);
    for (int i = 0; i < count; ++i) {
        engine::Transform& t = world.CreateObject("Mover")->GetTransform();
        t.SetPosition({static_cast<float>(i), 0.f, 0.f});
        // Endless ping-pong, so that every frame of the run has all of them moving.
        tweens.Move(t, {static_cast<float>(i), 5.f, 3.f}, 2.f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.RunFrame(1.0 / 60.0);  // sets the frame's delta and starts every tween
    for (auto _ : state)
        tweens.OnTweens(world);
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds per tween, shown with an SI prefix ("14n" is 14 ns).
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
