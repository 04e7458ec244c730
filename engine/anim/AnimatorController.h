#pragma once
// A data-defined animation state machine (assets/resources/<Name>.json, type
// "AnimatorController"): named parameters, clips, states that play a clip (or blend clips by a
// float parameter), and transitions between states on parameter conditions, blended over a
// duration. The file format is described in docs/animation.md.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Enum.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
/// If / IfNot: a bool or trigger is set / not set (any parameter: non-zero / zero). Greater,
/// Less: against the threshold. Equals, NotEqual: an int against the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    /// The value at start: a number, or 0 / 1 for bools.
    float defaultValue = 0.f;

    static void Reflect(auto& type) {
        type.Field("name", &AnimatorParameter::name)
            .Field("type", &AnimatorParameter::type)
            .Field("default", &AnimatorParameter::defaultValue);
    }
};

struct BlendMotion {
    std::string clip;
    float threshold = 0.f;

    static void Reflect(auto& type) {
        type.Field("clip", &BlendMotion::clip).Field("threshold", &BlendMotion::threshold);
    }
};

struct AnimatorState {
    std::string name;
    /// The clip played; or, with `blendParameter`, the clips of `blend` mixed by that float.
    std::string clip;
    std::string blendParameter;
    std::vector<BlendMotion> blend;
    float speed = 1.f;
    /// A float parameter that multiplies the speed, if named.
    std::string speedParameter;

    static void Reflect(auto& type) {
        type.Field("name", &AnimatorState::name)
            .Field("clip", &AnimatorState::clip)
            .Field("blendParameter", &AnimatorState::blendParameter)
            .Field("blend", &AnimatorState::blend)
            .Field("speed", &AnimatorState::speed)
            .Field("speedParameter", &AnimatorState::speedParameter);
    }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;

    static void Reflect(auto& type) {
        type.Field("parameter", &AnimatorCondition::parameter)
            .Field("mode", &AnimatorCondition::mode)
            .Field("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorTransition {
    /// A state's name, or "Any" for a transition taken from every state.
    std::string from;
    std::string to;
    /// All must hold; the triggers among them are used up when the transition is taken.
    std::vector<AnimatorCondition> conditions;
    /// Seconds of blending from the old pose to the new state.
    float duration = 0.1f;
    /// When not negative, the transition waits until the state has played this many times its
    /// length (1: to its end).
    float exitTime = -1.f;
    /// For "Any" transitions: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;

    static void Reflect(auto& type) {
        type.Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("duration", &AnimatorTransition::duration)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

/// The controller with names resolved to indices. Entries naming unknown states, clips or
/// parameters are reported once and left out.
struct CompiledController {
    struct Condition {
        int parameter;
        ConditionMode mode;
        float threshold;
    };
    struct Transition {
        int to;
        std::vector<Condition> conditions;
        float duration;
        float exitTime;
        bool canTransitionToSelf;
    };
    struct Motion {
        int clip;
        float threshold;
    };
    struct State {
        std::string name;
        std::vector<Motion> motions;  // one, or several sorted by threshold
        int blendParameter = -1;
        float speed = 1.f;
        int speedParameter = -1;
        std::vector<Transition> transitions;
    };

    std::vector<State> states;
    std::vector<Transition> anyState;
    int entry = -1;
    std::map<std::string, int, std::less<>> parameterIndex;
    /// Per clip, per track: the slopes at its keys (AnimationTrack::KeySlopes), worked out once
    /// for every animator that plays the clip.
    std::vector<std::vector<std::vector<glm::vec3>>> keySlopes;
};

class AnimatorController : public Asset {
public:
    static constexpr std::string_view AnyState = "Any";

    static void Reflect(auto& type) {
        type.Field("parameters", &AnimatorController::_parameters)
            .Field("clips", &AnimatorController::_clips)
            .Field("states", &AnimatorController::_states)
            .Field("transitions", &AnimatorController::_transitions)
            .Field("entry", &AnimatorController::_entry);
    }

    /// Reads a controller from JSON text in the resource file format; throws DataError naming
    /// `source` and the place.
    static std::shared_ptr<AnimatorController> Parse(std::string_view json, std::string_view source);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimationClip>& Clips() const { return _clips; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    /// The first state's name when empty.
    const std::string& Entry() const { return _entry; }

    /// Built on first use; the controller is not changed after loading.
    const CompiledController& Compiled() const;

private:
    /// The resource name, or "AnimatorController" when it has none, for messages.
    std::string Label() const;

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimationClip> _clips;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _entry;
    mutable std::unique_ptr<CompiledController> _compiled;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorParameterType, "Float", "Int", "Bool", "Trigger");
ENGINE_ENUM_NAMES(engine::ConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual");
