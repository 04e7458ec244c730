#include "engine/core/SceneLoad.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/core/internal/SceneBuilder.h"

namespace engine {
namespace {

// Object entries a background load creates (or fills in) per frame, without a time slice.
constexpr size_t kWorkPerStep = 200;
// With a time slice, the entries built between looks at the clock.
constexpr size_t kWorkPerClockCheck = 16;
// The share of the progress fraction that building takes; the switch takes the rest.
constexpr float kBuiltProgress = 0.9f;

std::string ScenePath(const World& world, const std::string& sceneName) {
    return (world.Options().assetRoot / "scenes" / (sceneName + ".json")).generic_string();
}

// Checks the top level of a scene document and queues its objects on the builder.
void QueueObjects(const Value& document, const std::string& file, SceneBuilder& builder) {
    ReadContext context{file};
    if (!document.IsObject()) context.Fail("expected object with \"objects\"");
    for (const auto& [key, value] : document.AsObject()) {
        if (key == "objects") continue;
        ReadContext::Scope scope(context, key);
        context.Fail("unknown key of a scene");
    }
    const Value* objects = document.Find("objects");
    if (!objects) context.Fail("missing \"objects\"");
    ReadContext::Scope scope(context, "objects");
    if (!objects->IsArray()) context.Fail("expected array");
    for (size_t i = 0; i < objects->Size(); ++i)
        builder.AddEntry(objects->AsArray()[i], {"objects", std::to_string(i)});
}

std::unique_ptr<SceneBuild> TakeBuild(SceneBuilder& builder, const std::string& sceneName) {
    auto build = std::make_unique<SceneBuild>();
    build->sceneName = sceneName;
    build->roots = builder.Roots();
    return build;
}

}  // namespace

std::unique_ptr<SceneBuild> BuildScene(World& world, const std::string& sceneName) {
    const std::string file = ScenePath(world, sceneName);
    const Value document = Value::ParseFile(file);
    SceneBuilder builder(world, file);
    try {
        QueueObjects(document, file, builder);
        builder.Step(SIZE_MAX);
    } catch (...) {
        builder.DestroyBuilt();
        throw;
    }
    return TakeBuild(builder, sceneName);
}

// --- Background loading ----------------------------------------------------------------------

struct SceneLoadOperation::Work {
    Work(World& world, std::string path) : file(std::move(path)), builder(world, file) {}

    std::string file;
    Value document;  // the builder points into it
    SceneBuilder builder;
    bool built = false;
};

SceneLoadOperation::SceneLoadOperation(World& world, std::string sceneName)
    : _world(world), _sceneName(std::move(sceneName)) {}

// Objects of an unfinished build are dormant roots that World::Clear destroys; the world may be
// gone by now, so nothing here touches it.
SceneLoadOperation::~SceneLoadOperation() = default;

void SceneLoadOperation::Step() {
    if (_done || Failed()) return;
    try {
        if (!_work) {
            _work = std::make_unique<Work>(_world, ScenePath(_world, _sceneName));
            _work->document = Value::ParseFile(_work->file);
            QueueObjects(_work->document, _work->file, _work->builder);
            return;
        }
        if (!_work->built) {
            const std::chrono::milliseconds slice = _world.Options().loadSlice;
            if (slice.count() > 0) {
                const auto end = std::chrono::steady_clock::now() + slice;
                do
                    _work->built = _work->builder.Step(kWorkPerClockCheck);
                while (!_work->built && std::chrono::steady_clock::now() < end);
            } else {
                _work->built = _work->builder.Step(kWorkPerStep);
            }
            const size_t total = _work->builder.TotalWork();
            const float share = _work->built || total == 0 ? 1.f
                                                           : static_cast<float>(_work->builder.DoneWork()) /
                                                                 static_cast<float>(total);
            _progress = std::max(_progress, kBuiltProgress * share);
        }
        if (_work->built && _allowActivation) {
            std::unique_ptr<SceneBuild> build = TakeBuild(_work->builder, _sceneName);
            _work.reset();
            _world.SwitchToScene(std::move(build));
            _progress = 1.f;
            _done = true;
        }
    } catch (const std::exception& error) {
        _error = *error.what() ? error.what() : "loading scene " + _sceneName + " failed";
        if (_work) _work->builder.DestroyBuilt();
        _work.reset();
        Log::Error(_error);
    }
}

}  // namespace engine
