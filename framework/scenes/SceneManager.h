#pragma once
// The single entry point for switching scenes, announcing start, progress and end of each change.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/SceneName.h"

namespace framework {

/// The member named exactly `name`; std::invalid_argument otherwise.
SceneName ParseSceneName(const std::string& name);

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    /// The active scene's name as a member; std::invalid_argument when it is none.
    virtual SceneName CurrentScene() const = 0;
    virtual engine::Event<SceneName>& OnSceneLoadStartedEvent() = 0;
    virtual engine::Event<float>& OnSceneLoadPercentChangedEvent() = 0;
    virtual engine::Event<LoadSceneResult, SceneName>& OnSceneLoadEndedEvent() = 0;
    virtual void ChangeScene(SceneName sceneName, bool async) = 0;
    /// Parses the name as a member (std::invalid_argument, and no notice, when it is none).
    virtual void ChangeScene(const std::string& sceneName, bool async) = 0;
};

class ISceneLoadStartedListener {
public:
    virtual ~ISceneLoadStartedListener() = default;
    virtual void OnSceneLoadStartedHandler(SceneName sceneName) = 0;
};
class ISceneLoadPercentChangedListener {
public:
    virtual ~ISceneLoadPercentChangedListener() = default;
    virtual void OnSceneLoadPercentChangedHandler(float percent) = 0;
};
class ISceneLoadEndedListener {
public:
    virtual ~ISceneLoadEndedListener() = default;
    virtual void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) = 0;
};

class SceneManager final : public engine::Component, public ISceneManager {
public:
    static ISceneManager* Instance() { return _instance.Get(); }

    void Awake() override;

    SceneName CurrentScene() const override;
    engine::Event<SceneName>& OnSceneLoadStartedEvent() override { return _started; }
    engine::Event<float>& OnSceneLoadPercentChangedEvent() override { return _percent; }
    engine::Event<LoadSceneResult, SceneName>& OnSceneLoadEndedEvent() override { return _ended; }
    void ChangeScene(SceneName sceneName, bool async) override;
    void ChangeScene(const std::string& sceneName, bool async) override;

private:
    /// Reports the background load of `change` until it ends or a newer change begins.
    engine::Routine LoadRoutine(SceneName sceneName, uint64_t change);
    /// Ends the running background change: releases its routine, then raises Ended.
    void Finish(LoadSceneResult result, SceneName sceneName);

    static engine::Ref<SceneManager> _instance;
    engine::RoutineHandle _loadRoutine;
    // Counts the changes asked for; a change whose number is no longer the newest stops.
    uint64_t _change = 0;
    // A change has begun (Started raised, or about to be) and not yet ended or been interrupted.
    bool _underWay = false;
    engine::Event<SceneName> _started;
    engine::Event<float> _percent;
    engine::Event<LoadSceneResult, SceneName> _ended;
};

}  // namespace framework
