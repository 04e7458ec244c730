#pragma once
// The first-run hint: "Drag to move" with a joystick drawn under it, shown until the hunter
// first walks. Once he has, the hint never shows again (the fact is saved). While it shows, the
// labels over the world and the aim ring keep clear of it (see KeptClear). It hides while a finger holds the
// real joystick (one joystick on the screen at a time), and on a landscape screen it stands to the hunter's
// side, at its landscape anchor, since he stands mid-screen, too near the bottom for it under him.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class FloatingJoystick;
}  // namespace engine

namespace game {

class MoveHint : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_hint", &MoveHint::_hint).Field("_landscapeAnchor", &MoveHint::_landscapeAnchor);
    }

    /// The saved key: 1 once the hunter has moved.
    static constexpr const char* DoneKey = "MoveHintDone";
    /// How far (world units) the hunter must walk for the hint to count as learnt.
    static constexpr float LearntDistance = 0.5f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Shown while not learnt and the real joystick is not held, at the anchor of the screen's shape.
    void Place();

    engine::Ref<engine::GameObject> _hint;
    // Where the hint is anchored on a landscape screen (its own anchor serves upright).
    glm::vec2 _landscapeAnchor{0.5f, 0.f};
    std::optional<glm::vec2> _portraitAnchor;
    engine::Ref<engine::FloatingJoystick> _joystick;
    engine::Ref<engine::Transform> _hunter;
    std::optional<glm::vec3> _startPosition;
    bool _done = false;
};

}  // namespace game
