/*
 * Describes each UI animation to the tween system as an owner, a getter, a setter, a target and a
 * duration; the counter takes a text callback instead. The lambdas hold plain references to the
 * element, so they rely on the tween being bound to it and ending with it.
 */
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <string>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

TweenHandle TweenFillAmount(Image& image, float to, float duration) {
    // Only the target is clamped: 1.5 runs to 1 and -0.2 to 0.
    return Tweens(image.GetWorld())
        .To(
            image, [&image] { return image.FillAmount(); }, [&image](float v) { image.SetFillAmount(v); },
            std::clamp(to, 0.f, 1.f), duration);
}

// Unlike the fill amount, the target is passed on as given.
TweenHandle TweenAlpha(Graphic& graphic, float to, float duration) {
    return Tweens(graphic.GetWorld())
        .To(
            graphic, [&graphic] { return graphic.Alpha(); }, [&graphic](float v) { graphic.SetAlpha(v); }, to,
            duration);
}

TweenHandle TweenAlpha(CanvasGroup& group, float to, float duration) {
    return Tweens(group.GetWorld())
        .To(
            group, [&group] { return group.Alpha(); }, [&group](float v) { group.SetAlpha(v); }, to,
            duration);
}

// Each step writes the alpha too, so this competes with a TweenAlpha on the same graphic.
TweenHandle TweenColor(Graphic& graphic, const Color& to, float duration) {
    return Tweens(graphic.GetWorld())
        .To(
            graphic, [&graphic] { return graphic.GetColor(); },
            [&graphic](const Color& c) { graphic.SetColor(c); }, to, duration);
}

// Each step writes both axes, overriding a single-axis tween running on the same element.
TweenHandle TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration) {
    return Tweens(rect.GetWorld())
        .To(
            rect, [&rect] { return rect.AnchoredPosition(); },
            [&rect](glm::vec2 p) { rect.SetAnchoredPosition(p); }, to, duration);
}

TweenHandle TweenAnchoredPositionX(RectTransform& rect, float x, float duration) {
    return Tweens(rect.GetWorld())
        .To(
            rect, [&rect] { return rect.AnchoredPosition().x; },
            [&rect](float v) {
                // y is read afresh at each step, so a tween of y can run alongside without being
                // undone.
                rect.SetAnchoredPosition({v, rect.AnchoredPosition().y});
            },
            x, duration);
}

TweenHandle TweenAnchoredPositionY(RectTransform& rect, float y, float duration) {
    return Tweens(rect.GetWorld())
        .To(
            rect, [&rect] { return rect.AnchoredPosition().y; },
            [&rect](float v) {
                // The mirror case: x keeps whatever value it has at this step.
                rect.SetAnchoredPosition({rect.AnchoredPosition().x, v});
            },
            y, duration);
}

// The callback receives finished text, so the label does no number formatting here.
TweenHandle TweenCounter(Text& label, int from, int to, float duration) {
    return Tweens(label.GetWorld()).Counter(label, from, to, duration, [&label](const std::string& text) {
        label.SetText(text);
    });
}

}  // namespace engine
