#pragma once
// Plays an animator controller on the object's parts each frame (in the per-frame phase):
// named bool, float, int and trigger parameters drive the controller's transitions; the state's
// clips set the local position, rotation and scale of the parts they name; a transition blends
// from the pose at its start to the new state over its duration. Parts the playing state does
// not animate return to the pose they had when first bound.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class Animator : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_controller", &Animator::_controller).Field("_speed", &Animator::_speed);
    }

    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
    /// Starts over with the new controller: defaults for every parameter, the entry state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    /// Multiplies the playback rate of every state.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Parameters. An unknown name, or one of another type, is reported once and ignored
    // (getters give 0 / false).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    /// Moves the parameter toward `target` like a critically damped spring that closes most of
    /// the gap within `dampTime` seconds; a non-positive damping time sets it at once.
    void SetFloat(std::string_view name, float target, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// Stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    /// "" when no controller plays.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    /// Times the state's length played since it was entered (1 at the end of the first pass).
    float NormalizedTime() const { return _normalizedTime; }
    bool IsInTransition() const { return _blendElapsed < _blendDuration; }
    /// Switches to a state at once, with no blending; unknown names are reported and ignored.
    void Play(std::string_view stateName);
    /// Finds the animated parts again (after parts were added or replaced).
    void Rebind() { _bound = false; }

    /// Advances by `deltaTime` seconds: parameters pick transitions, then the pose is written.
    void Advance(float deltaTime);
    void Update() override;

private:
    /// A part's value in a pose: position or scale in xyz, or a rotation.
    struct PoseValue {
        glm::vec3 vector{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    struct Binding {
        std::string path;
        AnimatedProperty property;
        Ref<Transform> target;
        glm::vec3 restValue{0.f};
        glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
        // The value last written to the part, and the part's local value just after it.
        bool written = false;
        PoseValue writtenValue;
        PoseValue stored;
    };
    using Pose = std::vector<PoseValue>;

    /// Compiles and resets on first use or after a controller change; false without a controller.
    bool Prepare();
    void Bind();
    /// The compiled parameter index of `name` when it has the expected type, else reported and -1.
    int Parameter(std::string_view name, AnimatorParameterType expected) const;
    void Warn(std::string_view name, const std::string& message) const;
    /// A parameter's value; the controller's default before the animator first prepared.
    float ValueAt(int index) const;
    float BlendValue(const CompiledController::State& state) const;
    float StateLength(const CompiledController::State& state) const;
    void EvaluateState(int state, float normalizedTime, Pose& out) const;
    void SampleClip(int clip, float normalizedTime, Pose& out) const;
    void EvaluateBlended(Pose& out) const;
    const CompiledController::Transition* FindTransition() const;
    bool Holds(const CompiledController::Condition& condition) const;
    void Enter(int state, float blendDuration);
    void WritePose(const Pose& pose);

    std::shared_ptr<AnimatorController> _controller;
    float _speed = 1.f;

    const CompiledController* _compiled = nullptr;
    const AnimatorController* _preparedFor = nullptr;
    std::vector<float> _values;
    std::vector<float> _velocities;  // of damped floats
    std::vector<Binding> _bindings;
    std::vector<std::vector<int>> _trackBindings;  // per clip, per track: binding index or -1
    bool _bound = false;
    int _state = -1;
    float _normalizedTime = 0.f;
    float _blendElapsed = 0.f;
    float _blendDuration = 0.f;
    Pose _from;
    Pose _pose;
    mutable Pose _scratch;
    mutable std::set<std::string, std::less<>> _warned;
};

}  // namespace engine
