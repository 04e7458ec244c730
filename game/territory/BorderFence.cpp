/*
 * Compares the wall's collider with the last shown state each frame and animates the model's
 * height when they differ. Start sets the state without a tween; an unset wall counts as open.
 */
#include "game/territory/BorderFence.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace game {

void BorderFence::Start() {
    // Read before Show, which takes the closed size from it.
    _fullScale = _model->LocalScale();
    Show(_wall && _wall->Enabled(), false);
}

void BorderFence::LateUpdate() {
    const bool closed = _wall && _wall->Enabled();
    if (closed != _closed) Show(closed, true);
}

void BorderFence::Show(bool closed, bool animate) {
    _closed = closed;
    engine::Transform& model = *_model;
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    // A wall switched back during a tween would otherwise leave two tweens driving one scale.
    tweens.KillTweensOf(model);
    const glm::vec3 target = closed ? _fullScale : glm::vec3(_fullScale.x, 0.f, _fullScale.z);
    // Made visible before it grows; an opening fence is hidden only after it has sunk.
    if (closed) model.GetGameObject().SetActive(true);
    if (!animate) {
        model.SetLocalScale(target);
        model.GetGameObject().SetActive(closed);
        return;
    }
    engine::Ref<engine::GameObject> object(&model.GetGameObject());
    tweens.Scale(model, target, _duration)
        .SetEase(closed ? engine::Ease::OutBack : engine::Ease::InBack)
        .OnComplete([object, closed] {
            if (object && !closed) object->SetActive(false);
        });
}

}  // namespace game
