#include "engine/ui/UiLayout.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec2 UiLayout::ToWindow(glm::vec2 local) const {
    const glm::vec3 p = toWindow * glm::vec3(local, 1.f);
    return {p.x, p.y};
}

bool UiLayout::ToLocal(glm::vec2 windowPixel, glm::vec2& local) const {
    const float det = glm::determinant(toWindow);
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec3 p = glm::inverse(toWindow) * glm::vec3(windowPixel, 1.f);
    local = {p.x, p.y};
    return true;
}

bool UiLayout::IsUnscaled() const {
    constexpr float kEpsilon = 1e-4f;
    return std::abs(toWindow[0][0] - canvasScale) < kEpsilon &&
           std::abs(toWindow[1][1] + canvasScale) < kEpsilon && std::abs(toWindow[0][1]) < kEpsilon &&
           std::abs(toWindow[1][0]) < kEpsilon;
}

UiLayout UiLayout::ForCanvas(glm::vec2 windowSize, float scaleFactor) {
    UiLayout layout;
    layout.canvasScale = scaleFactor;
    layout.rect.size = windowSize / scaleFactor;
    layout.rect.min = -layout.rect.size * 0.5f;
    // The canvas's space has its origin at the window centre with y up.
    layout.toWindow = glm::mat3(1.f);
    layout.toWindow[0][0] = scaleFactor;
    layout.toWindow[1][1] = -scaleFactor;
    layout.toWindow[2] = glm::vec3(windowSize * 0.5f, 1.f);
    return layout;
}

UiLayout UiLayout::Child(const RectTransform* rect, const Transform& transform) const {
    const glm::vec2 anchorMin = rect ? rect->AnchorMin() : glm::vec2(0.f);
    const glm::vec2 anchorMax = rect ? rect->AnchorMax() : glm::vec2(1.f);
    const glm::vec2 pivot = rect ? rect->Pivot() : glm::vec2(0.5f);
    const glm::vec2 anchored = rect ? rect->AnchoredPosition() : glm::vec2(0.f);
    const glm::vec2 sizeDelta = rect ? rect->SizeDelta() : glm::vec2(0.f);

    const glm::vec2 lower = this->rect.min + anchorMin * this->rect.size;
    const glm::vec2 upper = this->rect.min + anchorMax * this->rect.size;
    const glm::vec2 size = (upper - lower) + sizeDelta;
    const glm::vec2 pivotAt = lower + (upper - lower) * pivot + anchored;

    // The element's plane is turned by its rotation seen along z, then scaled about the pivot.
    const glm::mat3 rotation = glm::mat3_cast(transform.LocalRotation());
    const glm::vec3 scale = transform.LocalScale();
    glm::mat3 local(1.f);
    local[0] = glm::vec3(rotation[0][0] * scale.x, rotation[0][1] * scale.x, 0.f);
    local[1] = glm::vec3(rotation[1][0] * scale.y, rotation[1][1] * scale.y, 0.f);
    local[2] = glm::vec3(pivotAt, 1.f);

    UiLayout child;
    child.canvasScale = canvasScale;
    child.rect.size = size;
    child.rect.min = -pivot * size;
    child.toWindow = toWindow * local;
    return child;
}

UiLayout ComputeLayout(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        chain.push_back(&t->GetGameObject());
    // The topmost canvas lays everything below it out; nested canvases are plain containers.
    size_t top = chain.size() - 1;
    const Canvas* canvas = nullptr;
    for (size_t i = chain.size(); i-- > 0;)
        if (const Canvas* c = chain[i]->GetComponent<Canvas>()) {
            top = i;
            canvas = c;
            break;
        }
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    UiLayout layout = UiLayout::ForCanvas(object.GetWorld().GetScreen().Size(), scale);
    for (size_t i = top; i-- > 0;) {
        const GameObject& node = *chain[i];
        layout = layout.Child(node.GetComponent<RectTransform>(), node.GetTransform());
    }
    return layout;
}

}  // namespace engine
