#pragma once
// Re-broadcasts the frame phases as events and hosts routines for plain objects, on a persistent
// object so that those routines outlive the scene that started them.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace framework {

class MonoHelpers final : public engine::Component {
public:
    static MonoHelpers* Instance() { return _instance.Get(); }

    void Awake() override;
    void Update() override { OnUpdate.Invoke(); }
    void LateUpdate() override { OnLateUpdate.Invoke(); }
    void FixedUpdate() override { OnFixedUpdate.Invoke(); }
    /// Called by the debug overlay when it draws (only with debug drawing switched on).
    void DrawDebug() { OnDebugDrawEvent.Invoke(); }

    engine::Event<> OnUpdate;
    engine::Event<> OnLateUpdate;
    engine::Event<> OnFixedUpdate;
    engine::Event<> OnDebugDrawEvent;

private:
    static engine::Ref<MonoHelpers> _instance;
};

}  // namespace framework
