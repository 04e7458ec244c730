#pragma once
// Follows the hunter from a fixed height and distance after every frame's per-frame calls; the
// offset and the field of view come from the CameraAspect of the equipped rifle's type. Where the
// screen's shape needs it, the camera stands further back along the same line (the hunter stays
// where he is on the screen) so that the rifle's whole range circle is in view: on a tall
// portrait screen the circle is wider than the aspect's view, and the hunter would shoot animals
// the player cannot see.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/hunting/CameraAspect.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class RifleShop;

class CameraFollower : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_followedObj", &CameraFollower::_followedObj)
            .Field("_lerpSpeed", &CameraFollower::_lerpSpeed)
            .Field("_offset", &CameraFollower::_offset)
            .Field("_cameraAspects", &CameraFollower::_cameraAspects);
    }

    /// Picks the aspect of the current rifle's type and applies its offset and field of view;
    /// with no matching aspect the one in force stays (none: the camera keeps its settings).
    void OnRangeChanged();

    const glm::vec3& Offset() const { return _offset; }
    /// How many times the aspect's offset the camera stands back so that the whole circle of
    /// `range` around the hunter's feet, with a margin, is in its view on a screen of `aspect`
    /// (width over height); at least 1.
    float FramingScale(float range, float aspect) const;
    const std::shared_ptr<CameraAspect>& CurrentAspect() const { return _currentAspect; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    /// The aspect's offset, moved back as far as this screen needs to frame the current rifle's
    /// range, and the aspect's field of view.
    void ApplyFraming();
    engine::Ref<engine::Transform> _followedObj;
    float _lerpSpeed = 50.f;
    glm::vec3 _offset{0.f};
    engine::Ref<engine::Camera> _camera;
    std::vector<std::shared_ptr<CameraAspect>> _cameraAspects;
    std::shared_ptr<CameraAspect> _currentAspect;
    // The screen shape the offset was last chosen for.
    float _framedAspect = 0.f;

    engine::Ref<RifleShop> _subscribedShop;
    engine::Event<>::HandlerId _subscription = 0;
};

}  // namespace game
