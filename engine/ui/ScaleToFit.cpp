/*
 * Fits a box into the parent's computed rectangle by taking the smallest of the maximum scale and
 * each axis's ratio of room to content.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace engine {

float ScaleToFit::FitScale(glm::vec2 parentSize) const {
    const glm::vec2 room = glm::max(parentSize - glm::vec2(2.f * _margin), glm::vec2(0.f));
    float scale = _maxScale;
    // Room of 800 for content of 1000 allows at most 0.8; a zero content size leaves that axis
    // unconstrained.
    if (_contentSize.x > 0.f) scale = std::min(scale, room.x / _contentSize.x);
    if (_contentSize.y > 0.f) scale = std::min(scale, room.y / _contentSize.y);
    return std::max(scale, 0.f);
}

void ScaleToFit::Apply() {
    const Transform* parent = GetTransform().Parent();
    if (!parent) return;
    const float scale = FitScale(ComputeLayout(parent->GetGameObject()).rect.size);
    GetTransform().SetLocalScale({scale, scale, 1.f});
}

}  // namespace engine
