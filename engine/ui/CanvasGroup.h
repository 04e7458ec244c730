#pragma once
// Settings shared by a UI subtree: an alpha multiplied into everything below (nested groups
// multiply), whether its buttons and joysticks react, and whether its elements catch touches.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_alpha", &CanvasGroup::_alpha)
            .Field("_interactable", &CanvasGroup::_interactable)
            .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts);
    }

    float Alpha() const { return _alpha; }
    /// Kept within 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    /// False when an enabled group on the object or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);

    void Awake() override;

private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
