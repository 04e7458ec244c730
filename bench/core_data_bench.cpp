// Data side of the engine core: loading a scene from JSON, and cloning a prefab template.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/TempAssets.h"

namespace {

// Holds a number, a vector, a string and an object reference, so that loading and cloning go
// through several different kinds of field.
class BenchMover : public engine::Component {
public:
    // The names are the keys used in the JSON texts below, so renaming one here means renaming it
    // there too.
    static void Reflect(auto& type) {
        type.Field("_speed", &BenchMover::_speed)
            .Field("_offset", &BenchMover::_offset)
            .Field("_label", &BenchMover::_label)
            .Field("_target", &BenchMover::_target);
    }

private:
    float _speed = 1.f;
    glm::vec3 _offset{0.f};
    std::string _label;
    engine::Ref<engine::GameObject> _target;
};

// _peer refers to a component, yet the JSON gives it an object id such as "@r7": it stands for the
// BenchMover on that object, so the target must carry one.
class BenchLink : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_peer", &BenchLink::_peer).Field("_steps", &BenchLink::_steps);
    }

private:
    engine::Ref<BenchMover> _peer;
    std::vector<int> _steps;
};

// The benchmark library may call a benchmark function several times while it settles on an
// iteration count, so the same names can be registered repeatedly in one process.
void RegisterBenchTypes() {
    engine::TypeRegistry::Global().RegisterComponent<BenchMover>("BenchMover");
    engine::TypeRegistry::Global().RegisterComponent<BenchLink>("BenchLink");
}

// 100 roots of 10 objects each (a root and 9 children); every object has a mover, every
// child also a link to its root's mover.
std::string ThousandObjectScene() {
    std::string text = R"({"objects": [)";
    for (int r = 0; r < 100; ++r) {
        const std::string id = std::to_string(r);
        // A comma goes before each item but the first, as JSON allows none after the last.
        if (r) text += ",";
        text += R"({"id": "r)";
        text += id;
        text += R"(", "name": "Root", "tag": "Bench", "layer": 3, "position": [)";
        text += std::to_string(r);
        text += R"(, 0, 0], "components": [{"type": "BenchMover", "_speed": 1}], "children": [)";
        for (int c = 0; c < 9; ++c) {
            if (c) text += ",";
            text += R"({"name": "Child", "position": [1, 0, 2], "rotation": [0, 45, 0], "components": [)";
            // The text breaks off inside the quoted id so that the root's number completes it: for
            // r = 7 the child points at "@r7", its own root.
            text +=
                R"({"type": "BenchMover", "_speed": 2.5, "_offset": [0, 1, 0], "_label": "leaf", "_target": "@r)";
            text += id;
            text += R"("}, {"type": "BenchLink", "_peer": "@r)";
            text += id;
            text += R"(", "_steps": [1, 2, 3]}]})";
        }
        text += "]}";
    }
    text += "]}";
    return text;
}

// A root with 19 children: 20 objects, 30 components, every reference pointing inside.
std::string TwentyObjectTemplate() {
    std::string text = R"({"id": "root", "components": [{"type": "BenchMover"}], "children": [)";
    for (int c = 0; c < 19; ++c) {
        if (c) text += ",";
        text += R"({"name": "Part", "position": [0, 1, 0], "components": [)";
        text += R"({"type": "BenchMover", "_speed": 3, "_target": "@root"})";
        // Links go to c = 0 to 9 only: 20 movers and 10 links make the 30 components reported
        // below.
        if (c < 10) text += R"(, {"type": "BenchLink", "_peer": "@root", "_steps": [1, 2]})";
        text += "]}";
    }
    text += "]}";
    return text;
}

void BM_SceneLoad(benchmark::State& state) {
    RegisterBenchTypes();
    const testing_support::TempAssets assets;
    assets.Write("scenes/Bench.json", ThousandObjectScene());
    engine::World world({.assetRoot = assets.Root()});
    for (auto _ : state) {
        world.LoadScene("Bench");
        // Tearing down the thousand objects is kept out of the measured time.
        state.PauseTiming();
        world.Clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

void BM_CloneTemplate(benchmark::State& state) {
    RegisterBenchTypes();
    const testing_support::TempAssets assets;
    assets.Write("prefabs/Rig.json", TwentyObjectTemplate());
    engine::World world({.assetRoot = assets.Root()});
    // This reference is used again after each Clear below, so it depends on templates outliving
    // the live objects.
    const engine::GameObject& original = world.GetResources().LoadPrefab("Rig");
    // Counts copies, not objects: 256 copies of 20 objects are 5120 objects alive just before a
    // Clear.
    int live = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Instantiate(original));
        // Clear now and then so that the world stays small; templates survive it.
        if (++live == 256) {
            state.PauseTiming();
            world.Clear();
            live = 0;
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = 20;
    state.counters["components"] = 30;
}
BENCHMARK(BM_CloneTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
