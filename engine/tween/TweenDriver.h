#pragma once
// What a tween animates, for everything but the built-in transform tweens: a driver reads its
// start and writes the value at a given progress. Property drivers animate any value reachable
// through a getter and a setter.
#include <cmath>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/BlockPool.h"
#include "engine/core/Color.h"

namespace engine {

class TweenDriver {
public:
    // Drivers come and go with every pop-up and counter: from the block pool, not the heap.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* driver) noexcept { BlockPool::Release(driver); }
    virtual ~TweenDriver() = default;
    /// Reads what the tween starts from; called once, when the tween first runs.
    virtual void Start() = 0;
    /// Writes the value at `progress`: 0 is the start, 1 the end; eases may go beyond both.
    virtual void Apply(float progress) = 0;
};

// Interpolation of every tweenable value type; exact at progress 0 and 1.
inline float TweenLerp(float a, float b, float p) {
    return a * (1.f - p) + b * p;
}
inline glm::vec2 TweenLerp(const glm::vec2& a, const glm::vec2& b, float p) {
    return a * (1.f - p) + b * p;
}
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float p) {
    return a * (1.f - p) + b * p;
}
inline glm::vec4 TweenLerp(const glm::vec4& a, const glm::vec4& b, float p) {
    return a * (1.f - p) + b * p;
}
inline Color TweenLerp(const Color& a, const Color& b, float p) {
    return Color::FromVec4(TweenLerp(a.ToVec4(), b.ToVec4(), p));
}
/// Rotations turn the shortest way.
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float p) {
    if (p == 0.f) return a;
    if (p == 1.f) return b;
    return glm::slerp(a, b, p);
}
/// Whole numbers round to the nearest, halves away from zero.
inline int TweenLerp(int a, int b, float p) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * p));
}

/// The value type a getter returns.
template <class Getter>
using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

/// Animates from the getter's value at the start to `end`, writing through the setter.
template <class Getter, class Setter>
class PropertyDriver final : public TweenDriver {
public:
    using Value = TweenValueOf<Getter>;

    PropertyDriver(Getter getter, Setter setter, Value end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _from(end), _to(end) {}

    void Start() override { _from = _getter(); }
    void Apply(float progress) override { _setter(TweenLerp(_from, _to, progress)); }

private:
    Getter _getter;
    Setter _setter;
    Value _from;
    Value _to;
};

}  // namespace engine
