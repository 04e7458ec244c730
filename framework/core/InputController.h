#pragma once
// Follows the primary pointer (first touch, or the left mouse button) and publishes its touch
// record through three notices: touched, held (every frame it is down) and released.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/core/MouseData.h"

namespace framework {

/// A snapshot of the record taken for one raise, shared by that raise's subscribers; later
/// frames do not change it.
using MouseDataSnapshot = std::shared_ptr<const IMouseData>;

class IInputController {
public:
    virtual ~IInputController() = default;
    /// A copy of the current record.
    virtual framework::MouseData MouseData() const = 0;
    virtual engine::Event<MouseDataSnapshot>& OnMouseTouchedEvent() = 0;
    virtual engine::Event<MouseDataSnapshot>& OnMouseHoldEvent() = 0;
    virtual engine::Event<MouseDataSnapshot>& OnMouseReleasedEvent() = 0;
};

class InputController final : public engine::Component, public IInputController {
public:
    static IInputController* Instance() { return _instance.Get(); }

    void Awake() override;
    /// Touched, then held, then released, in that order within a frame.
    void Update() override;

    framework::MouseData MouseData() const override { return _mouseData.value(); }
    engine::Event<MouseDataSnapshot>& OnMouseTouchedEvent() override { return _onMouseTouched; }
    engine::Event<MouseDataSnapshot>& OnMouseHoldEvent() override { return _onMouseHold; }
    engine::Event<MouseDataSnapshot>& OnMouseReleasedEvent() override { return _onMouseReleased; }

private:
    void Raise(const engine::Event<MouseDataSnapshot>& event) const;

    // Set in Awake; optional only because a record needs the world it reads.
    std::optional<framework::MouseData> _mouseData;
    static engine::Ref<InputController> _instance;
    engine::Event<MouseDataSnapshot> _onMouseTouched;
    engine::Event<MouseDataSnapshot> _onMouseHold;
    engine::Event<MouseDataSnapshot> _onMouseReleased;
};

}  // namespace framework
