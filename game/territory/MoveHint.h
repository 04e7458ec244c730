#pragma once
// The first-run hint: "Drag to move" with a joystick drawn under it, shown until the hunter
// first walks. Once he has, the hint never shows again (the fact is saved). While it shows, the
// labels over the world keep clear of it.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class MoveHint : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_hint", &MoveHint::_hint).Field("_keepClear", &MoveHint::_keepClear);
    }

    /// The saved key: 1 once the hunter has moved.
    static constexpr const char* DoneKey = "MoveHintDone";
    /// How far (world units) the hunter must walk for the hint to count as learnt.
    static constexpr float LearntDistance = 0.5f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> _hint;
    engine::Ref<engine::Transform> _hunter;
    // Canvas units at the bottom of the screen that world labels keep clear while it shows.
    float _keepClear = 0.f;
    std::optional<glm::vec3> _startPosition;
    bool _done = false;
};

}  // namespace game
