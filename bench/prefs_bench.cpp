// One frame of preference writes: N keys changed, then the end-of-frame commit to the file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace {

void BM_PrefsFrameCommit(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "huntfield-bench-prefs-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot create a scratch folder");
        return;
    }
    const int keys = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i)
        names.push_back("Chunk" + std::to_string(i) + "_progress");
    {
        engine::PreferenceStore store;
        store.Open(folder);
        std::int32_t value = 0;
        for (auto _ : state) {
            ++value;
            for (const std::string& name : names)
                store.SetInt(name, value);
            store.CommitFrame();
        }
    }
    state.counters["keys"] = keys;
    fs::remove_all(folder);
}
BENCHMARK(BM_PrefsFrameCommit)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
