// The preference store: one frame of writes committed to the file, and the state file of a store.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/StateFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ScratchFolder.h"

namespace {

void BM_PrefsFrameCommit(benchmark::State& state) {
    const testing_support::ScratchFolder folder;
    const int keys = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i)
        names.push_back("Chunk" + std::to_string(i) + "_progress");
    {
        engine::PreferenceStore store;
        store.Open(folder.Path());
        std::int32_t value = 0;
        // The commits only: the first ones fill the pools that the later ones reuse.
        uint64_t allocations = 0;
        for (auto _ : state) {
            ++value;
            for (const std::string& name : names)
                store.SetInt(name, value);
            const uint64_t before = testing_support::AllocationCount();
            store.CommitFrame();
            allocations += testing_support::AllocationCount() - before;
        }
        if (testing_support::CountsEveryAllocation())
            state.counters["allocs_per_commit"] =
                static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }
    state.counters["keys"] = keys;
}
BENCHMARK(BM_PrefsFrameCommit)->Arg(10)->Unit(benchmark::kMicrosecond);

// The state file of a store with N keys (--state-out): building and printing the JSON. Linear
// in N: 10 times the keys should take about 10 times as long.
void BM_StateFileText(benchmark::State& state) {
    engine::PreferenceStore store;  // in memory
    const int keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i)
        store.SetInt("Key" + std::to_string(i), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::StateOf(store).Dump(true));
    state.counters["keys"] = keys;
}
BENCHMARK(BM_StateFileText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
