/*
 * Runs a controller's state machine and writes the resulting pose to the parts' transforms.
 * Advance moves the current state's time, evaluates the pose, takes at most one transition and
 * writes the pose out. Parameters of every type are kept as floats in _values, which conditions,
 * blending and playback speed read by compiled index. Prepare must succeed before _compiled or
 * _values is used, and Bind must run before sampling, because poses are indexed like _bindings.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

/// Whether two values are the same bit for bit (so +0 and -0 differ, and a NaN is itself).
bool SameBits(float a, float b) {
    // memcpy rather than std::bit_cast, which the browser build's standard library lacks.
    uint32_t bitsA = 0, bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    return bitsA == bitsB;
}
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const glm::quat& a, const glm::quat& b) {
    return SameBits(a.w, b.w) && SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

/// The two motions of a state to mix and the weight of the second, by the blend parameter.
struct MotionPair {
    int first = -1;
    int second = -1;
    float weight = 0.f;
};

// Needs the motions in ascending threshold order. Outside their range the end motion plays alone.
// Inside it, thresholds 0, 2 and 6 with a value of 3 pick the motions at 2 and 6 with weight (3 -
// 2) / (6 - 2) = 0.25.
MotionPair PairFor(const CompiledController::State& state, float blendValue) {
    const auto& motions = state.motions;
    if (motions.empty()) return {};
    if (motions.size() == 1 || state.blendParameter < 0 || blendValue <= motions.front().threshold)
        return {motions.front().clip, -1, 0.f};
    if (blendValue >= motions.back().threshold) return {motions.back().clip, -1, 0.f};
    size_t i = 1;
    // Needs no bounds check: the value is below the last threshold here, so the loop stops there
    // at the latest.
    while (motions[i].threshold <= blendValue)
        ++i;
    const auto& a = motions[i - 1];
    const auto& b = motions[i];
    const float span = b.threshold - a.threshold;
    return {a.clip, b.clip, span > 0.f ? (blendValue - a.threshold) / span : 1.f};
}

const char* TypeLabel(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

}  // namespace

// Clearing _preparedFor makes the next Prepare reset everything, even when the same controller is
// set again.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _preparedFor = nullptr;
}

bool Animator::Prepare() {
    if (!_controller) return false;
    if (_preparedFor == _controller.get()) return true;
    _compiled = &_controller->Compiled();
    _preparedFor = _controller.get();
    // From here on, state left by an earlier controller is dropped, since its indexes mean nothing
    // in the new one.
    _values.clear();
    for (const AnimatorParameter& p : _controller->Parameters())
        _values.push_back(p.defaultValue);
    _velocities.assign(_values.size(), 0.f);
    // Dropping the bindings also drops their rest values, so the next Bind takes the parts'
    // current values as rest. Rebind alone keeps them.
    _bindings.clear();
    _trackBindings.clear();
    _bound = false;
    // The poses are emptied before Enter, which copies _pose into _from.
    _pose.clear();
    _from.clear();
    _state = -1;
    if (_compiled->entry >= 0) Enter(_compiled->entry, 0.f);
    return true;
}

// Builds one binding for each distinct pair of path and property, shared by all clips. Tracks of
// different clips that animate the same thing therefore write the same pose slot, which is what
// lets EvaluateState and EvaluateBlended mix them index by index.
void Animator::Bind() {
    _bound = true;
    // Keep the rest pose of parts bound before, so a rebind does not take an animated pose as rest.
    std::vector<Binding> previous = std::move(_bindings);
    _bindings.clear();
    _trackBindings.clear();
    for (const AnimationClip& clip : _controller->Clips()) {
        std::vector<int>& tracks = _trackBindings.emplace_back();
        for (const AnimationTrack& track : clip.tracks) {
            auto same = [&](const Binding& b) {
                return b.path == track.path && b.property == track.property;
            };
            auto existing = std::find_if(_bindings.begin(), _bindings.end(), same);
            if (existing != _bindings.end()) {
                // A missing part keeps its binding without a target, so later tracks for it get -1
                // without another search or warning.
                tracks.push_back(existing->target ? static_cast<int>(existing - _bindings.begin()) : -1);
                continue;
            }
            Transform* target = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
            if (!target) Warn(track.path, "no part \"" + track.path + "\" to animate");
            Binding binding{track.path, track.property, target, {}, {}};
            auto old = std::find_if(previous.begin(), previous.end(), same);
            // The old rest pose is kept only if the path still leads to the same transform; a
            // replacement part supplies its own.
            if (old != previous.end() && old->target.Get() == target) {
                binding.restValue = old->restValue;
                binding.restRotation = old->restRotation;
            } else if (target) {
                binding.restValue = track.property == AnimatedProperty::Scale ? target->LocalScale()
                                                                              : target->LocalPosition();
                binding.restRotation = target->LocalRotation();
            }
            _bindings.push_back(std::move(binding));
            tracks.push_back(target ? static_cast<int>(_bindings.size() - 1) : -1);
        }
    }
    // Old poses may not match the new binding order. With _from empty, EvaluateBlended skips the
    // mix, so a transition under way jumps to its new state.
    _pose.clear();
    _from.clear();
}

// Keyed by name alone: whichever problem with a name comes first is logged, and later messages
// under that name are dropped, even about something else.
void Animator::Warn(std::string_view name, const std::string& message) const {
    if (!_warned.emplace(name).second) return;
    Log::Warning("Animator on \"" + GetGameObject().Name() + "\": " + message);
}

// Looks names up through the controller rather than _compiled, so the const getters work before
// Prepare has run.
int Animator::Parameter(std::string_view name, AnimatorParameterType expected) const {
    if (!_controller) {
        Warn(name, "no controller, so no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const auto& index = _controller->Compiled().parameterIndex;
    const auto it = index.find(name);
    if (it == index.end()) {
        Warn(name, "parameter \"" + std::string(name) + "\" does not exist");
        return -1;
    }
    const AnimatorParameterType actual = _controller->Parameters()[static_cast<size_t>(it->second)].type;
    if (actual != expected) {
        Warn(name, "parameter \"" + std::string(name) + "\" is a " + TypeLabel(actual) + ", not a " +
                       TypeLabel(expected));
        return -1;
    }
    return it->second;
}

bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->Compiled().parameterIndex.contains(name);
}

// Until Prepare has run for this controller, _values may be empty or hold another controller's
// parameters, so the default is read instead. The index must come from Parameter.
float Animator::ValueAt(int index) const {
    if (_preparedFor == _controller.get()) return _values[static_cast<size_t>(index)];
    return _controller->Parameters()[static_cast<size_t>(index)].defaultValue;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Prepare comes before the write; run later, it would refill _values with defaults and lose
    // the new value.
    if (const int i = Parameter(name, AnimatorParameterType::Bool); i >= 0 && Prepare())
        _values[static_cast<size_t>(i)] = value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && ValueAt(i) != 0.f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, AnimatorParameterType::Float); i >= 0 && Prepare()) {
        _values[static_cast<size_t>(i)] = value;
        // A direct set also stops the damped motion, so a later damped call starts from rest.
        _velocities[static_cast<size_t>(i)] = 0.f;
    }
}

void Animator::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
    const int i = Parameter(name, AnimatorParameterType::Float);
    if (i < 0 || !Prepare()) return;
    float& value = _values[static_cast<size_t>(i)];
    float& velocity = _velocities[static_cast<size_t>(i)];
    if (dampTime <= 0.f || deltaTime <= 0.f) {
        // Without damping the value snaps even if no time has passed. If only the time step is
        // zero, value and velocity stay as they are.
        if (dampTime <= 0.f) {
            value = target;
            velocity = 0.f;
        }
        return;
    }
    // The closed form of a critically damped spring over one step, approximated by a rational
    // function of ω·dt that is stable for any step length.
    const float omega = 2.f / dampTime;
    // Going from 0 at rest to 1 with dampTime 0.2 and deltaTime 0.1: omega is 10, x is 1, decay is
    // 1 / 2.715 = 0.368, change and temp are both -1, so next is 1 - 2 * 0.368 = 0.263 and
    // velocity becomes 3.68.
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = value - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never overshoot: arriving past the target stops on it.
    if ((target - value > 0.f) == (next > target)) {
        // Rising from 0 to 1 with next at 1.02, both comparisons are true; falling from 1 to 0
        // with next at -0.02, both are false. The velocity is cleared too, or it would carry the
        // value past the target on the next step.
        next = target;
        velocity = 0.f;
    }
    value = next;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? ValueAt(i) : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, so whole numbers beyond 2^24 may be rounded.
    if (const int i = Parameter(name, AnimatorParameterType::Int); i >= 0 && Prepare())
        _values[static_cast<size_t>(i)] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(std::lround(ValueAt(i))) : 0;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger is a flag, not a count: setting it twice before a transition uses it has the
    // effect of setting it once.
    if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0 && Prepare())
        _values[static_cast<size_t>(i)] = 1.f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0 && Prepare())
        _values[static_cast<size_t>(i)] = 0.f;
}

// Before the first Prepare this names the entry state, where playback will start. The static empty
// string gives the returned reference something lasting to point to.
const std::string& Animator::CurrentStateName() const {
    static const std::string kNone;
    if (!_controller) return kNone;
    const CompiledController& compiled = _controller->Compiled();
    const int state = _preparedFor == _controller.get() ? _state : compiled.entry;
    return state >= 0 ? compiled.states[static_cast<size_t>(state)].name : kNone;
}

// The first state with the name wins. Playing the current state restarts it, and the parts change
// only at the next Advance.
void Animator::Play(std::string_view stateName) {
    if (!Prepare()) return;
    for (size_t i = 0; i < _compiled->states.size(); ++i)
        if (_compiled->states[i].name == stateName) {
            Enter(static_cast<int>(i), 0.f);
            return;
        }
    Warn(stateName, "no state \"" + std::string(stateName) + "\" to play");
}

// Copies the last evaluated pose as the start of the blend. If that pose was itself part way
// through a transition, the new blend goes on from the mixed pose instead of jumping.
void Animator::Enter(int state, float blendDuration) {
    _state = state;
    _normalizedTime = 0.f;
    _blendElapsed = 0.f;
    _blendDuration = std::max(blendDuration, 0.f);
    _from = _pose;
}

float Animator::BlendValue(const CompiledController::State& state) const {
    return state.blendParameter >= 0 ? _values[static_cast<size_t>(state.blendParameter)] : 0.f;
}

// Mixes the two clips' durations by the blend weight: 1 s and 2 s at weight 0.25 give 1.25 s.
// Advance divides by this, so both clips share one normalized time and stay in step.
float Animator::StateLength(const CompiledController::State& state) const {
    const MotionPair pair = PairFor(state, BlendValue(state));
    const auto& clips = _controller->Clips();
    if (pair.first < 0) return 0.f;
    const float first = clips[static_cast<size_t>(pair.first)].Duration();
    if (pair.second < 0) return first;
    return first + (clips[static_cast<size_t>(pair.second)].Duration() - first) * pair.weight;
}

// Writes only the slots this clip has tracks for, so the caller must fill out beforehand.
// Normalized time is scaled by this clip's own duration: 1.5 in a 2 s clip is 3 s, which LocalTime
// turns into 1 s when looping and 2 s when not.
void Animator::SampleClip(int clipIndex, float normalizedTime, Pose& out) const {
    const AnimationClip& clip = _controller->Clips()[static_cast<size_t>(clipIndex)];
    const float duration = clip.Duration();
    const float time = clip.LocalTime(normalizedTime * duration);
    const std::vector<int>& tracks = _trackBindings[static_cast<size_t>(clipIndex)];
    const auto& slopes = _compiled->keySlopes[static_cast<size_t>(clipIndex)];
    for (size_t k = 0; k < clip.tracks.size(); ++k) {
        const int b = tracks[k];
        if (b < 0) continue;
        const AnimationTrack& track = clip.tracks[k];
        const glm::vec3 value = track.Sample(time, slopes[k]);
        if (track.property == AnimatedProperty::Rotation)
            out[static_cast<size_t>(b)].rotation = EulerToQuat(value);
        else
            out[static_cast<size_t>(b)].vector = value;
    }
}

void Animator::EvaluateState(int state, float normalizedTime, Pose& out) const {
    // Every slot starts at its rest value, which is how parts the state does not animate return to
    // rest.
    out.resize(_bindings.size());
    for (size_t i = 0; i < _bindings.size(); ++i)
        out[i] = {_bindings[i].restValue, _bindings[i].restRotation};
    const CompiledController::State& s = _compiled->states[static_cast<size_t>(state)];
    const MotionPair pair = PairFor(s, BlendValue(s));
    if (pair.first < 0) return;
    SampleClip(pair.first, normalizedTime, out);
    if (pair.second < 0) return;
    // The second motion also starts from rest, so a part animated by only one of the two clips is
    // mixed with its rest value. _scratch is a member so that its storage is reused between calls.
    _scratch.resize(_bindings.size());
    for (size_t i = 0; i < _bindings.size(); ++i)
        _scratch[i] = {_bindings[i].restValue, _bindings[i].restRotation};
    SampleClip(pair.second, normalizedTime, _scratch);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].vector = glm::mix(out[i].vector, _scratch[i].vector, pair.weight);
        out[i].rotation = glm::slerp(out[i].rotation, _scratch[i].rotation, pair.weight);
    }
}

void Animator::EvaluateBlended(Pose& out) const {
    EvaluateState(_state, _normalizedTime, out);
    // The sizes differ when Bind has emptied _from; the new state then shows unmixed.
    if (!IsInTransition() || _from.size() != out.size()) return;
    // Runs from the old pose to the new one: 0.1 s into a 0.4 s transition gives 0.25. The new
    // state keeps playing while it fades in.
    const float w = _blendElapsed / _blendDuration;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].vector = glm::mix(_from[i].vector, out[i].vector, w);
        out[i].rotation = glm::slerp(_from[i].rotation, out[i].rotation, w);
    }
}

bool Animator::Holds(const CompiledController::Condition& condition) const {
    const float value = _values[static_cast<size_t>(condition.parameter)];
    switch (condition.mode) {
        case ConditionMode::If:
            return value != 0.f;
        case ConditionMode::IfNot:
            return value == 0.f;
        case ConditionMode::Greater:
            return value > condition.threshold;
        case ConditionMode::Less:
            return value < condition.threshold;
        case ConditionMode::Equals:
            // Both sides are rounded, so a float of 2.4 equals a threshold of 2.
            return std::lround(value) == std::lround(condition.threshold);
        case ConditionMode::NotEqual:
            return std::lround(value) != std::lround(condition.threshold);
    }
    return false;
}

// Transitions from any state come before the current state's own, and within each list the first
// that passes wins, so list order is priority.
const CompiledController::Transition* Animator::FindTransition() const {
    auto passes = [&](const CompiledController::Transition& t) {
        // A negative exit time means no waiting. Normalized time does not wrap for loops, so an
        // exit time of 0.9 keeps passing after the first pass. With no conditions, the exit time
        // alone decides.
        if (t.exitTime >= 0.f && _normalizedTime < t.exitTime) return false;
        return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return Holds(c); });
    };
    // Unless canTransitionToSelf is set, a transition into the current state is passed over;
    // otherwise a condition that stays true would restart the state on each Advance.
    for (const auto& t : _compiled->anyState)
        if ((t.to != _state || t.canTransitionToSelf) && passes(t)) return &t;
    for (const auto& t : _compiled->states[static_cast<size_t>(_state)].transitions)
        if (passes(t)) return &t;
    return nullptr;
}

void Animator::WritePose(const Pose& pose) {
    for (size_t i = 0; i < _bindings.size() && i < pose.size(); ++i) {
        Binding& binding = _bindings[i];
        Transform* target = binding.target.Get();
        if (!target) continue;
        // A part whose value is the one written last, and still as that write left it, would
        // be set to the same again: an unanimated part at rest, or a held pose.
        switch (binding.property) {
            case AnimatedProperty::Position:
                // The second comparison notices when something else has moved the part since the
                // last write, in which case it is set again. It uses the value read back after
                // that write, so it holds even if the transform returns something slightly
                // different from what it was given.
                if (binding.written && SameBits(binding.writtenValue.vector, pose[i].vector) &&
                    SameBits(binding.stored.vector, target->LocalPosition()))
                    break;
                target->SetLocalPosition(pose[i].vector);
                binding.stored.vector = target->LocalPosition();
                break;
            case AnimatedProperty::Rotation:
                if (binding.written && SameBits(binding.writtenValue.rotation, pose[i].rotation) &&
                    SameBits(binding.stored.rotation, target->LocalRotation()))
                    break;
                target->SetLocalRotation(pose[i].rotation);
                binding.stored.rotation = target->LocalRotation();
                break;
            case AnimatedProperty::Scale:
                if (binding.written && SameBits(binding.writtenValue.vector, pose[i].vector) &&
                    SameBits(binding.stored.vector, target->LocalScale()))
                    break;
                target->SetLocalScale(pose[i].vector);
                binding.stored.vector = target->LocalScale();
                break;
        }
        // Also reached when the write was skipped, as break leaves only the switch; the same bits
        // are then stored again.
        binding.writtenValue = pose[i];
        binding.written = true;
    }
}

void Animator::Advance(float deltaTime) {
    if (!Prepare() || _state < 0) return;
    if (!_bound) Bind();
    const float dt = deltaTime * _speed;
    const CompiledController::State& state = _compiled->states[static_cast<size_t>(_state)];
    const float length = StateLength(state);
    // A rate of 2 with dt 0.1 and a length of 1 s moves normalized time by 0.2. The speed
    // parameter multiplies the state's own speed.
    const float rate =
        state.speed * (state.speedParameter >= 0 ? _values[static_cast<size_t>(state.speedParameter)] : 1.f);
    // A state with nothing to play counts as finished at once, so exit times pass.
    _normalizedTime = length > 0.f ? _normalizedTime + dt * rate / length : std::max(_normalizedTime, 1.f);
    // The blend runs on dt, which includes the animator's speed but not the state's rate.
    _blendElapsed += dt;

    // Evaluated before looking for a transition, so that Enter copies this frame's pose, not the
    // previous one, as the start of the blend.
    EvaluateBlended(_pose);
    if (const CompiledController::Transition* transition = FindTransition()) {
        // Only triggers this transition tested are used up; other triggers stay set, and bools and
        // numbers are left alone.
        for (const auto& c : transition->conditions)
            if (_controller->Parameters()[static_cast<size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                _values[static_cast<size_t>(c.parameter)] = 0.f;
        Enter(transition->to, transition->duration);
        // Evaluated again for the state just entered. With a positive duration the weight is 0 and
        // the pose stays where it was; with no duration the new state's first pose shows in this
        // same call.
        EvaluateBlended(_pose);
    }
    WritePose(_pose);
}

void Animator::Update() {
    Advance(GetWorld().GetTime().DeltaTime());
}

}  // namespace engine
