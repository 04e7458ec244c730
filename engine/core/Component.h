#pragma once
// Behaviour attached to a scene object. The world calls the hooks below; the order rules:
// - Awake runs inside AddComponent when the object is active in the hierarchy, else at the
//   object's first activation; OnEnable follows whenever the component becomes enabled and
//   active in the hierarchy, OnDisable when it stops being so.
// - Start runs once, before the first per-frame call, only while enabled.
// - Update, LateUpdate and FixedUpdate run only for started, enabled, active components, and
//   cost nothing for types that do not override them.
// - OnDestroy runs for awakened components when they or their object are destroyed.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class TypeInfo;
class World;

/// The per-frame phases a component type takes part in.
enum class Phase : uint8_t { Update, LateUpdate, FixedUpdate, Count };

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const TypeInfo* GetTypeInfo() const { return _typeInfo; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Runs the routine's first step now; later steps follow its waits. Not on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Hooks are public so that the world can tell at compile time which ones a type overrides
    // (overrides must be public too); nothing but the world calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    /// The object's layer has just changed.
    virtual void OnLayerChanged() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    friend class TriggerDispatch;

    GameObject* _gameObject = nullptr;
    const TypeInfo* _typeInfo = nullptr;
    uint8_t _phases = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableNotified = false;
    bool _started = false;
    bool _destroyRequested = false;
    int _slots[static_cast<int>(Phase::Count) + 1] = {-1, -1, -1, -1};
    std::vector<RoutineHandle> _routines;
};

/// The phases that `T` overrides, found at compile time so that the world dispatches only those.
template <class T>
constexpr uint8_t PhasesOf() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= 1u << static_cast<int>(Phase::Update);
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= 1u << static_cast<int>(Phase::LateUpdate);
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= 1u << static_cast<int>(Phase::FixedUpdate);
    return mask;
}

}  // namespace engine
