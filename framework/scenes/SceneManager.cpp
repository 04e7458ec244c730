#include "framework/scenes/SceneManager.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "framework/core/PersistentSingleton.h"

namespace framework {

engine::Ref<SceneManager> SceneManager::_instance;

SceneName ParseSceneName(const std::string& name) {
    if (auto parsed = engine::EnumFromString<SceneName>(name)) return *parsed;
    throw std::invalid_argument("Requested value '" + name + "' was not found.");
}

void SceneManager::Awake() {
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::Destroy)) return;
}

SceneName SceneManager::CurrentScene() const {
    return ParseSceneName(GetWorld().ActiveSceneName());
}

void SceneManager::ChangeScene(const std::string& sceneName, bool async) {
    ChangeScene(ParseSceneName(sceneName), async);
}

void SceneManager::ChangeScene(SceneName sceneName, bool async) {
    // The change counts as under way before anything is raised, so that a change started from
    // one of its own handlers (Started, the first Percent) interrupts it instead of running
    // beside it; each step below goes on only while this is still the newest change.
    const uint64_t change = ++_change;
    if (_underWay) {
        // Only the reporting stops; the background load that it began goes on in the engine.
        if (_loadRoutine.IsRunning()) StopRoutine(_loadRoutine);
        _loadRoutine = {};
        _underWay = false;
        _ended.Invoke(LoadSceneResult::Interrupted, sceneName);
        if (change != _change) return;
    }
    _underWay = true;
    _started.Invoke(sceneName);
    if (change != _change) return;
    if (async) {
        engine::RoutineHandle handle = StartRoutine(LoadRoutine(sceneName, change));
        if (change != _change) {
            // Its first step's progress handler began a newer change, which has already
            // reported this one interrupted.
            if (handle.IsRunning()) StopRoutine(handle);
        } else if (handle.IsRunning()) {
            _loadRoutine = handle;
        }
        return;
    }
    _underWay = false;
    if (!engine::Guarded("loading a scene", [&] { GetWorld().LoadScene(engine::EnumToString(sceneName)); })) {
        _ended.Invoke(LoadSceneResult::Failed, sceneName);
        return;
    }
    _ended.Invoke(LoadSceneResult::Success, sceneName);
}

void SceneManager::Finish(LoadSceneResult result, SceneName sceneName) {
    // Released before the notice: a change started from an Ended handler is then no
    // interruption, and its own handle is the one kept.
    _loadRoutine = {};
    _underWay = false;
    _ended.Invoke(result, sceneName);
}

engine::Routine SceneManager::LoadRoutine(SceneName sceneName, uint64_t change) {
    std::shared_ptr<engine::SceneLoadOperation> operation;
    engine::Guarded("loading a scene",
                    [&] { operation = GetWorld().LoadSceneAsync(engine::EnumToString(sceneName)); });
    if (!operation) {
        Finish(LoadSceneResult::Failed, sceneName);
        co_return;
    }
    for (;;) {
        if (operation->Failed()) {
            // A scene whose data turns out bad while loading is a failure, never a success. The
            // engine has logged the error with its file and place.
            Finish(LoadSceneResult::Failed, sceneName);
            co_return;
        }
        if (operation->IsDone()) {
            Finish(LoadSceneResult::Success, sceneName);
            co_return;
        }
        _percent.Invoke(operation->Progress());
        if (change != _change) co_return;
        co_await engine::WaitForNextFrame{};
    }
}

}  // namespace framework
