#pragma once
// A module's entry into the frame loop (physics, tweens, rendering, the store's commit, ...).
#include <concepts>
#include <cstdint>

namespace engine {

/// A system's place in the frame. In every phase the systems run in slot order, and systems of
/// one slot in the order they were added, so the frame's order does not depend on the order in
/// which the program, a test or a module's first use adds them. Every system type names its slot
/// as `static constexpr SystemSlot kSlot`.
enum class SystemSlot : uint8_t {
    DeviceInput,    // the window's events (or a test's stand-in for a device)
    ScriptedInput,  // joystick, touches and keys from an input script
    LateInput,      // input made from the frame's state, over the device's and the script's
    UiRouting,      // the UI takes this frame's pointer
    Physics,        // trigger notices after each physics step
    Tweens,         // tweens and delayed calls
    Audio,          // listener and sources follow the frame
    PreRender,      // what the picture draws besides the scene, gathered before drawing
    Render,         // the frame's picture
    Save,           // the preference store's commit at the end of the frame
    Services,       // save folder, platform services and the like: found by lookup, last in the frame
};

class GameObject;
class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// After the input back ends have filled this frame's input.
    virtual void OnInput(World&) {}
    /// After the physics-step calls of each 0.02 s step.
    virtual void OnPhysicsStep(World&, float /*stepSeconds*/) {}
    /// The tween phase, after the routines of the frame.
    virtual void OnTweens(World&) {}
    /// After the after-frame calls.
    virtual void OnRender(World&) {}
    /// Last thing of the frame, after pending destruction.
    virtual void OnFrameEnd(World&) {}
    /// An object is about to be destroyed (its components already told).
    virtual void OnObjectDestroyed(World&, GameObject&) {}
};

/// A system type that names its slot.
template <class T>
concept SlottedSystem =
    std::derived_from<T, WorldSystem> && std::same_as<decltype(T::kSlot), const SystemSlot>;

}  // namespace engine
