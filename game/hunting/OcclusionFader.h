#pragma once
// Keeps the hunter in sight: scenery on the obstacle layers that hides the hunter from the main
// camera (trees, buildings) fades out, and fades back in once the view is clear. Each frame,
// after the per-frame calls, three sight lines run from the camera to the hunter's feet, middle
// and head (the part of each low enough to meet scenery); every collider that one of them crosses
// short of him hides him, and every mesh under that collider's object is faded with a tween.
// Scenery beside him or behind him crosses none and stays whole. Up to `Capacity` objects fade at
// once; the frame allocates nothing while the set of blocking objects stays the same.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Camera;
class Collider;
class PhysicsWorld;
}  // namespace engine

namespace game {

class OcclusionFader : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_target", &OcclusionFader::_target)
            .Field("_targetHeight", &OcclusionFader::_targetHeight)
            .Field("_radius", &OcclusionFader::_radius)
            .Field("_layerMask", &OcclusionFader::_layerMask)
            .Field("_maxHeight", &OcclusionFader::_maxHeight)
            .Field("_fadedAlpha", &OcclusionFader::_fadedAlpha)
            .Field("_fadeDuration", &OcclusionFader::_fadeDuration);
    }

    static constexpr int Capacity = 16;

    /// Whether `object` is faded out, or on its way out, because it blocks the view.
    bool IsFading(const engine::GameObject& object) const;
    /// Objects faded or fading now, in either direction.
    int FadedCount() const;

    void LateUpdate() override;
    /// Everything faded is whole again at once: nothing is left see-through by a fader that stops.
    void OnDisable() override;

private:
    struct Faded {
        engine::Ref<engine::GameObject> object;
        float alpha = 1.f;
        float goal = 1.f;
        bool blocking = false;
        engine::TweenHandle tween;
    };

    /// Marks every obstacle the line from `from` to `to` crosses.
    void MarkAcross(const engine::PhysicsWorld& physics, const glm::vec3& from, const glm::vec3& to);
    /// Notes that `object` blocks the view this frame.
    void MarkBlocking(engine::GameObject& object);
    /// Starts the fade of entry `index` toward its goal.
    void FadeTo(int index, float goal);
    /// Every mesh under `transform` drawn at `alpha`.
    static void ApplyFade(engine::Transform& transform, float alpha);

    engine::Ref<engine::Transform> _target;
    // The point looked at: this far above the target's feet.
    float _targetHeight = 1.f;
    // How far below and above that point the hunter's feet and head are: the sight lines' ends.
    float _radius = 0.9f;
    int _layerMask = 1 << 10;
    // Above this height the sight line meets no scenery, and is not tested.
    float _maxHeight = 5.f;
    float _fadedAlpha = 0.3f;
    float _fadeDuration = 0.25f;

    engine::Ref<engine::Camera> _camera;
    std::array<Faded, Capacity> _faded;
};

}  // namespace game
