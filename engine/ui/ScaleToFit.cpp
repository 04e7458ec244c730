#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace engine {

float ScaleToFit::FitScale(glm::vec2 roomSize) const {
    const glm::vec2 room = glm::max(roomSize - glm::vec2(2.f * _margin), glm::vec2(0.f));
    float scale = _maxScale;
    if (_contentSize.x > 0.f) scale = std::min(scale, room.x / _contentSize.x);
    if (_contentSize.y > 0.f) scale = std::min(scale, room.y / _contentSize.y);
    return std::max(scale, 0.f);
}

void ScaleToFit::Apply() {
    // Its own rectangle before its scale: the parent's, or the parent's safe part.
    if (!GetTransform().Parent()) return;
    const float scale = FitScale(ComputeLayout(GetGameObject()).rect.size);
    GetTransform().SetLocalScale({scale, scale, 1.f});
}

}  // namespace engine
