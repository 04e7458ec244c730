#pragma once
// Tweens of UI elements on the world's tween system, each bound to the element it animates (it
// ends silently when the element is destroyed) and returning the handle for options.
//
//   TweenAnchoredPositionY(*rect, rect->AnchoredPosition().y + 400.f, 0.75f).OnComplete([] { ... });
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

/// The fill amount toward `to`, the target kept within 0..1.
TweenHandle TweenFillAmount(Image& image, float to, float duration);
/// The colour's alpha of a label or an image.
TweenHandle TweenAlpha(Graphic& graphic, float to, float duration);
/// A group's alpha (kept within 0..1).
TweenHandle TweenAlpha(CanvasGroup& group, float to, float duration);
/// The whole colour of a label or an image.
TweenHandle TweenColor(Graphic& graphic, const Color& to, float duration);
TweenHandle TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration);
TweenHandle TweenAnchoredPositionX(RectTransform& rect, float x, float duration);
TweenHandle TweenAnchoredPositionY(RectTransform& rect, float y, float duration);
/// Counts from `from` to `to` on the label, thousands grouped by "," (12345 shows "12,345").
TweenHandle TweenCounter(Text& label, int from, int to, float duration);

}  // namespace engine
