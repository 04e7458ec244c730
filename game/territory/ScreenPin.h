#pragma once
// Holds the UI element on its object over a point of the 3D world, as seen by the main camera:
// how labels of world displays (a purchase zone's counter) are drawn with screen-space canvases.
// The element takes the target's scale relative to its first one, so that it shrinks and grows
// with it, and collapses while the target is inactive or behind the camera, or while a screen
// that covers the game is shown. Runs after the
// per-frame calls, with the other followers. A label whose point is near or past an edge of the
// screen is held inside its safe area, a margin from each edge and clear of the HUD's band at the
// top, moved off the first-run hint where it would stand on it, and, when asked, lifted off
// the buildings it would cover.
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class ScreenPin : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_target", &ScreenPin::_target)
            .Field("_offset", &ScreenPin::_offset)
            .Field("_screenMargin", &ScreenPin::_screenMargin)
            .Field("_topClearance", &ScreenPin::_topClearance)
            .Field("_hideOutsideRoom", &ScreenPin::_hideOutsideRoom)
            .Field("_clearOfLayers", &ScreenPin::_clearOfLayers);
    }

    void Start() override;
    void LateUpdate() override;

private:
    /// Moves the element by the least that puts its rectangle inside the room left for it (and off
    /// the first-run hint, or notes that it must fold away); whether it had to move.
    bool KeepOnScreen();
    /// Moves the element up the screen, a quarter of its height at a time and never out of its
    /// room, while a sight line through it meets scenery of `_clearOfLayers` nearer than the target:
    /// a label on a roof hides the building; above it, it stands on open ground or the sky.
    void LiftOffScenery(const engine::Camera& camera, float targetDistance);
    /// The element's box in window pixels (top-left, bottom-right).
    std::pair<glm::vec2, glm::vec2> WindowBox() const;

    engine::Ref<engine::Transform> _target;
    // Added to the target's world position.
    glm::vec3 _offset{0.f};
    // Canvas units kept free at the screen's edges, and below its top edge for the HUD.
    float _screenMargin = 16.f;
    float _topClearance = 0.f;
    // A label that only means something beside its point (a stall's price) collapses where
    // another would be held inside the room.
    bool _hideOutsideRoom = false;
    // Layers of scenery (buildings) the element keeps off; none by default.
    int _clearOfLayers = 0;
    // On the first-run hint with no room beside it: folded away while the hint shows.
    bool _foldedForHint = false;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Camera> _camera;
    float _referenceScale = 1.f;
};

}  // namespace game
