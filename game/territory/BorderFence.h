#pragma once
// The visible fence of a chunk wall. A wall opens by having its collider switched off (Chunk
// drops walls to open neighbours); the fence then sinks into the ground and hides, so that an
// open way reads as open. It rises again if the wall is switched back on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace game {

class BorderFence : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_wall", &BorderFence::_wall)
            .Field("_model", &BorderFence::_model)
            .Field("_duration", &BorderFence::_duration);
    }

    void Start() override;
    void LateUpdate() override;

    /// Whether the fence shows as closed (the wall's collider is on).
    bool Closed() const { return _closed; }

private:
    void Show(bool closed, bool animate);

    engine::Ref<engine::Collider> _wall;
    engine::Ref<engine::Transform> _model;
    float _duration = 0.6f;

    bool _closed = true;
    glm::vec3 _fullScale{1.f};
};

}  // namespace game
