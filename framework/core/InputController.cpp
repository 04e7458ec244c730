#include "framework/core/InputController.h"

#include "engine/core/World.h"
#include "framework/core/PersistentSingleton.h"

namespace framework {

engine::Ref<InputController> InputController::_instance;

void InputController::Awake() {
    engine::World& world = GetWorld();
    // At once, so that the duplicate never sees a frame.
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::DestroyAtOnce)) return;
    // The engine's input reports the primary pointer only, so multi-touch is already off.
    _mouseData = framework::MouseData::GetDefaultFromUpdate(world);
}

void InputController::Update() {
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    if (input.PointerDown()) {
        _mouseData = framework::MouseData::GetDefaultFromUpdate(world);
        Raise(_onMouseTouched);
    }
    if (input.PointerHeld()) {
        // Subscribers see the record as it was before this frame's movement.
        Raise(_onMouseHold);
        _mouseData = framework::MouseData(*_mouseData, input.PointerPosition());
    }
    if (input.PointerUp()) {
        Raise(_onMouseReleased);
        _mouseData = framework::MouseData::GetDefaultFromUpdate(world);
    }
}

void InputController::Raise(const engine::Event<MouseDataSnapshot>& event) const {
    if (event.Empty()) return;
    event.Invoke(std::make_shared<const framework::MouseData>(*_mouseData));
}

}  // namespace framework
