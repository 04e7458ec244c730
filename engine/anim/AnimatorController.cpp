/*
 * Loads an animation state machine from JSON and resolves the names in it to integer indices.
 * Parse fills the controller's fields through reflection and resolves nothing; Compiled does that
 * on its first call and caches the result in the controller. Parameters are indexed first, because
 * states and transitions look them up, and states come before the transitions that are attached to
 * them. A name that can't be resolved is logged rather than thrown, and the rest of the controller
 * still compiles.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace engine {
namespace {

// Linear search in list order, so the first of several items with the same name wins; -1 when none
// matches.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view json,
                                                              std::string_view source) {
    const Value document = Value::Parse(json, source);
    ReadContext context{std::string(source), {}, nullptr, {}};
    if (!document.IsObject()) context.Fail("expected object");
    TypeInfo info("AnimatorController", typeid(AnimatorController), TypeKind::Asset);
    TypeBuilder<AnimatorController> builder(info);
    Reflect(builder);
    auto controller = std::make_shared<AnimatorController>();
    info.ReadFields(controller.get(), document, context, {"type"});
    return controller;
}

std::string AnimatorController::Label() const {
    return ResourceName().empty() ? std::string("AnimatorController") : ResourceName();
}

const CompiledController& AnimatorController::Compiled() const {
    if (_compiled) return *_compiled;
    auto compiled = std::make_unique<CompiledController>();
    auto report = [&](const std::string& what) { Log::Error(Label() + ": " + what); };

    // emplace keeps the existing entry, so a duplicate parameter name resolves to its first
    // position.
    for (size_t i = 0; i < _parameters.size(); ++i)
        compiled->parameterIndex.emplace(_parameters[i].name, static_cast<int>(i));
    // An empty name gives -1 without a report, since a state's speed parameter is optional;
    // callers that require a name must check for that themselves.
    auto parameter = [&](const std::string& name, const std::string& where) {
        if (name.empty()) return -1;
        const auto it = compiled->parameterIndex.find(name);
        if (it == compiled->parameterIndex.end()) {
            report(where + ": unknown parameter \"" + name + "\"");
            return -1;
        }
        return it->second;
    };
    auto clip = [&](const std::string& name, const std::string& where) {
        const int index = IndexByName(_clips, name);
        if (index < 0) report(where + ": unknown clip \"" + name + "\"");
        return index;
    };

    // Only reports: the track stays in use. Keys with equal times pass, as the comparison is
    // strict.
    for (const AnimationClip& c : _clips)
        for (const AnimationTrack& track : c.tracks)
            if (!std::is_sorted(track.keys.begin(), track.keys.end(),
                                [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; }))
                report("clip \"" + c.name + "\", track \"" + track.path + "\": keys are not in time order");

    // Every state is pushed, even one left with no motions, so that an index into _states is also
    // valid in compiled->states; the transitions below rely on this.
    for (const AnimatorState& s : _states) {
        CompiledController::State state;
        state.name = s.name;
        state.speed = s.speed;
        const std::string where = "state \"" + s.name + "\"";
        if (s.name == AnyState) report(where + ": \"Any\" is reserved for transitions from every state");
        state.speedParameter = parameter(s.speedParameter, where);
        // A named blend parameter decides the branch even when it is unknown: the index is then -1
        // and the state's single clip is still ignored.
        if (!s.blendParameter.empty()) {
            state.blendParameter = parameter(s.blendParameter, where);
            for (const BlendMotion& motion : s.blend)
                if (const int index = clip(motion.clip, where); index >= 0)
                    state.motions.push_back({index, motion.threshold});
            // Stable, so motions with equal thresholds keep their file order: thresholds 1, 0, 1
            // become 0, then the two 1s as listed.
            std::stable_sort(state.motions.begin(), state.motions.end(),
                             [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
        } else if (!s.clip.empty()) {
            if (const int index = clip(s.clip, where); index >= 0) state.motions.push_back({index, 0.f});
        }
        compiled->states.push_back(std::move(state));
    }

    for (size_t i = 0; i < _transitions.size(); ++i) {
        const AnimatorTransition& t = _transitions[i];
        const std::string where =
            "transition " + std::to_string(i) + " (\"" + t.from + "\" to \"" + t.to + "\")";
        const bool fromAny = t.from == AnyState;
        const int from = fromAny ? -1 : IndexByName(_states, t.from);
        const int to = IndexByName(_states, t.to);
        // A from of -1 is an error only when the name isn't "Any". If both names are unknown, just
        // the source is reported.
        if ((!fromAny && from < 0) || to < 0) {
            report(where + ": unknown state \"" + ((!fromAny && from < 0) ? t.from : t.to) + "\"");
            continue;
        }
        CompiledController::Transition transition{to, {}, t.duration, t.exitTime, t.canTransitionToSelf};
        bool valid = true;
        // One unresolved condition drops the whole transition, which would otherwise fire on fewer
        // conditions than written. The loop carries on so that each bad condition is reported.
        for (const AnimatorCondition& c : t.conditions) {
            const int index = parameter(c.parameter, where);
            if (index < 0) {
                if (c.parameter.empty()) report(where + ": a condition names no parameter");
                valid = false;
                continue;
            }
            transition.conditions.push_back({index, c.mode, c.threshold});
        }
        if (!valid) continue;
        (fromAny ? compiled->anyState : compiled->states[static_cast<size_t>(from)].transitions)
            .push_back(std::move(transition));
    }

    if (!_states.empty()) {
        // An empty entry name means state 0, and an unknown one falls back to 0 after the report.
        // Without states the entry stays -1.
        compiled->entry = _entry.empty() ? 0 : IndexByName(_states, _entry);
        if (compiled->entry < 0) {
            report("unknown entry state \"" + _entry + "\"; starting in \"" + _states.front().name + "\"");
            compiled->entry = 0;
        }
    } else {
        report("no states");
    }
    // Outer and inner order follow _clips and each clip's tracks, so a motion's clip index also
    // selects its slopes. A looping clip of 2 seconds passes 2 as the loop length, a non-looping
    // one 0.
    for (const AnimationClip& clip : _clips) {
        auto& tracks = compiled->keySlopes.emplace_back();
        const float loopLength = clip.loop ? clip.Duration() : 0.f;
        for (const AnimationTrack& track : clip.tracks)
            tracks.push_back(track.KeySlopes(loopLength));
    }
    _compiled = std::move(compiled);
    return *_compiled;
}

}  // namespace engine
