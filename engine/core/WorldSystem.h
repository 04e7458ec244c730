#pragma once
// A module's entry into the frame loop (physics, tweens, rendering, the store's commit, ...).
namespace engine {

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

}  // namespace engine
