/*
 * Limits a group's alpha to 0..1 and decides whether an object may react by checking the groups on
 * it and on its ancestors.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.f, 1.f);
}

void CanvasGroup::Awake() {
    // A value written straight to the field has skipped the clamp.
    SetAlpha(_alpha);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (const CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>())
            if (group->Enabled() && !group->Interactable()) return false;
    return true;
}

}  // namespace engine
