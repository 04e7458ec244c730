/*
 * Turns each animation request into a TweenRecord and adds it to one pool, which does the
 * stepping. Whole-vector moves, scales and rotations use the record's built-in transform kinds,
 * while floats, counters, jumps, paths and single-axis moves go through a driver whose Start
 * captures the initial state and whose Apply turns progress into a write. A record also carries a
 * life token, which the pool checks before stepping the tween, and a target address, which kills
 * are matched against. OnTweens drives the pool once per tween phase.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/World.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/NumberFormat.h"
#include "engine/tween/internal/TweenPool.h"

namespace engine {
namespace {

class FloatDriver final : public TweenDriver {
public:
    FloatDriver(float from, float to, std::function<void(float)> onValue)
        : _from(from), _to(to), _onValue(std::move(onValue)) {}
    // Nothing to read here, since both ends were given at construction.
    void Start() override {}
    void Apply(float progress) override { _onValue(TweenLerp(_from, _to, progress)); }

private:
    float _from;
    float _to;
    std::function<void(float)> _onValue;
};

class CounterDriver final : public TweenDriver {
public:
    CounterDriver(int from, int to, std::function<void(const std::string&)> setText)
        : _from(from), _to(to), _setText(std::move(setText)) {}
    void Start() override {}
    void Apply(float progress) override {
        const int value = TweenLerp(_from, _to, progress);
        // The text is rebuilt only when the shown number changes.
        if (_shown && value == _last) return;
        // Stored before the call out, so `_last` already names the new number while `_setText`
        // runs.
        _shown = true;
        _last = value;
        _setText(FormatThousands(value));
    }

private:
    int _from;
    int _to;
    std::function<void(const std::string&)> _setText;
    // Lets the first value through: when counting from 0, it equals the initial `_last` and would
    // otherwise be skipped.
    bool _shown = false;
    int _last = 0;
};

class JumpDriver final : public TweenDriver {
public:
    // A negative jump count becomes 0, which leaves a plain straight move.
    JumpDriver(Transform& transform, const glm::vec3& to, float height, int jumps)
        : _transform(transform), _to(to), _height(height), _jumps(std::max(jumps, 0)) {}
    // Read when the tween begins, not when it is created, so a delayed jump leaves from wherever
    // the transform is by then.
    void Start() override { _from = _transform.LocalPosition(); }
    void Apply(float progress) override {
        glm::vec3 p = TweenLerp(_from, _to, progress);
        // Eases may push progress outside 0 to 1; there, and at both ends, no hop height is added.
        if (progress > 0.f && progress < 1.f && _jumps > 0) {
            // Each hop is a parabola through the ground at both ends, peaking at `_height`.
            const float hops = progress * static_cast<float>(_jumps);
            // The fraction is the position within the current hop. With 2 jumps and a height of 3,
            // progress 0.25 gives hops 0.5 and f 0.5, so y gains 3 * 4 * 0.5 * 0.5 = 3; at
            // progress 0.5, hops is 1 and f is 0, which puts the transform back on the straight
            // line between hops.
            const float f = hops - std::floor(hops);
            p.y += _height * 4.f * f * (1.f - f);
        }
        _transform.SetLocalPosition(p);
    }

private:
    Transform& _transform;
    glm::vec3 _from{0.f};
    glm::vec3 _to;
    float _height;
    int _jumps;
};

class PathDriver final : public TweenDriver {
public:
    PathDriver(Transform& transform, std::vector<glm::vec3> points, int samples)
        : _transform(transform), _points(std::move(points)), _samples(samples) {}
    // Puts the current world position in front of the given points, so the curve begins where the
    // transform stands when the tween starts.
    void Start() override {
        std::vector<glm::vec3> through;
        through.reserve(_points.size() + 1);
        through.push_back(_transform.Position());
        through.insert(through.end(), _points.begin(), _points.end());
        _path.emplace(std::move(through), _samples);
    }
    // A path has no meaning beyond its ends, so overshooting eases stop at them.
    void Apply(float progress) override { _transform.SetPosition(_path->At(progress)); }

private:
    Transform& _transform;
    std::vector<glm::vec3> _points;
    int _samples;
    // Empty until Start, because the first point is unknown before then. Apply dereferences it
    // without a check, so Start has to come first; the pool keeps that order by calling Begin
    // before ApplyValue.
    std::optional<CatmullRomPath> _path;
};

// Fills in what the built-in kinds share. `from` stays unset because the pool reads it from the
// transform when the tween begins. Life and target both come from the transform, so a kill finds
// these tweens by the transform's address.
TweenRecord TransformRecord(Transform& transform, TweenKind kind, const glm::vec4& to, float duration) {
    TweenRecord record;
    record.kind = kind;
    record.transform = &transform;
    record.to = to;
    record.duration = duration;
    record.life = LifeTokenOf(&transform);
    record.target = &transform;
    return record;
}

// The order must match the pool's ToQuat, which takes w from the last component, although glm's
// quaternion constructor takes w first.
glm::vec4 RotationAsVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

// The pool has to be owned by a shared_ptr, because Add builds handles from weak_from_this.
TweenSystem::TweenSystem() : _pool(std::make_shared<TweenPool>()) {}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* system = world.GetSystem<TweenSystem>()) return *system;
    return world.AddSystem<TweenSystem>();
}

TweenSystem& Tweens(World& world) {
    return TweenSystem::Of(world);
}

// Both clocks are passed on, and the pool picks one per tween by its `realTime` flag.
void TweenSystem::OnTweens(World& world) {
    const Time& time = world.GetTime();
    _pool->Update(time.DeltaTime(), time.UnscaledDeltaTime());
}

TweenHandle TweenSystem::LocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return _pool->Add(TransformRecord(transform, TweenKind::LocalPosition, glm::vec4(to, 0.f), duration));
}

// No built-in kind covers a single axis, so this goes through To with a getter and a setter. The
// captured pointer is also the tween's target, which ties its use to the transform's life token.
TweenHandle TweenSystem::LocalMoveX(Transform& transform, float x, float duration) {
    Transform* t = &transform;
    return To(
        transform, [t] { return t->LocalPosition().x; },
        [t](float value) {
            // The position is read again on each write, so changes made to y and z by other code
            // or tweens are kept.
            glm::vec3 p = t->LocalPosition();
            p.x = value;
            t->SetLocalPosition(p);
        },
        x, duration);
}

TweenHandle TweenSystem::Move(Transform& transform, const glm::vec3& to, float duration) {
    return _pool->Add(TransformRecord(transform, TweenKind::Position, glm::vec4(to, 0.f), duration));
}

TweenHandle TweenSystem::Scale(Transform& transform, const glm::vec3& to, float duration) {
    return _pool->Add(TransformRecord(transform, TweenKind::LocalScale, glm::vec4(to, 0.f), duration));
}

TweenHandle TweenSystem::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, glm::vec3(to), duration);
}

TweenHandle TweenSystem::LocalRotate(Transform& transform, const glm::quat& to, float duration) {
    return _pool->Add(TransformRecord(transform, TweenKind::LocalRotation, RotationAsVec4(to), duration));
}

// The angles become a quaternion at once, so turns are not counted: from no rotation, 350 degrees
// about one axis goes 10 degrees the other way, and 360 shows no turn.
TweenHandle TweenSystem::LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return LocalRotate(transform, EulerToQuat(eulerDegrees), duration);
}

TweenHandle TweenSystem::Rotate(Transform& transform, const glm::quat& to, float duration) {
    return _pool->Add(TransformRecord(transform, TweenKind::Rotation, RotationAsVec4(to), duration));
}

TweenHandle TweenSystem::Path(Transform& transform, std::vector<glm::vec3> points, float duration,
                              int samplesPerSegment) {
    return Start(LifeTokenOf(&transform), &transform,
                 std::make_unique<PathDriver>(transform, std::move(points), samplesPerSegment), duration);
}

TweenHandle TweenSystem::LocalJump(Transform& transform, const glm::vec3& to, float height, int jumps,
                                   float duration) {
    return Start(LifeTokenOf(&transform), &transform,
                 std::make_unique<JumpDriver>(transform, to, height, jumps), duration);
}

// Common end of the driver-based tweens. The record takes ownership of the driver; `target` is
// kept only as an address to compare, while `life` tells whether the object still exists.
TweenHandle TweenSystem::Start(std::shared_ptr<LifeToken> life, const void* target,
                               std::unique_ptr<TweenDriver> driver, float duration) {
    TweenRecord record;
    record.kind = TweenKind::Driver;
    record.driver = std::move(driver);
    record.duration = duration;
    record.life = std::move(life);
    record.target = target;
    return _pool->Add(std::move(record));
}

TweenHandle TweenSystem::StartFloat(std::shared_ptr<LifeToken> life, const void* target, float from, float to,
                                    float duration, std::function<void(float)> onValue) {
    return Start(std::move(life), target, std::make_unique<FloatDriver>(from, to, std::move(onValue)),
                 duration);
}

TweenHandle TweenSystem::StartCounter(std::shared_ptr<LifeToken> life, const void* target, int from, int to,
                                      float duration, std::function<void(const std::string&)> setText) {
    return Start(std::move(life), target, std::make_unique<CounterDriver>(from, to, std::move(setText)),
                 duration);
}

// A delayed call is a tween that writes nothing and whose completion callback is the call itself.
TweenHandle TweenSystem::StartDelayedCall(std::shared_ptr<LifeToken> life, const void* target, float delay,
                                          TweenCallback call, bool realTime) {
    TweenRecord record;
    record.kind = TweenKind::Delay;
    // The wait is stored as the duration, not in the record's `delay` field. With a wait of 0.5
    // and frames of 0.2, elapsed reaches 0.2, 0.4 and then 0.6, so the call runs on the third
    // step; a wait of 0 or less completes on the first.
    record.duration = delay;
    record.realTime = realTime;
    record.life = std::move(life);
    record.target = target;
    record.Extras().onComplete = std::move(call);
    return _pool->Add(std::move(record));
}

// With `complete`, each live match is first taken to its final value and its callbacks run;
// otherwise it just stops. Tweens already ended are not counted.
int TweenSystem::KillTarget(const void* target, bool complete) {
    return _pool->KillTarget(target, complete);
}

int TweenSystem::ActiveCount() const {
    return _pool->ActiveCount();
}

}  // namespace engine
