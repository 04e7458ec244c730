#include "game/territory/ResultScreenIntro.h"

#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace game {
namespace {

constexpr float kStartDelay = 0.3f;
constexpr float kStepDuration = 0.5f;
constexpr float kTitlePeak = 1.2f;

}  // namespace

void ResultScreenIntro::Play(engine::Component& screen, engine::Transform& banner, engine::Transform& title) {
    banner.SetLocalScale({1.f, 0.f, 1.f});
    title.SetLocalScale(glm::vec3(0.f));

    engine::TweenSystem& tweens = engine::Tweens(screen.GetWorld());
    // Each step starts from the completion of the one before; the screen (which holds this
    // intro) and its parts may be destroyed in the meantime, so every step checks them again.
    engine::Ref<engine::Component> owner(&screen);
    engine::Ref<engine::Transform> bannerRef(&banner);
    engine::Ref<engine::Transform> titleRef(&title);
    Keep(tweens.DelayedCall(screen, kStartDelay, [this, &tweens, owner, bannerRef, titleRef] {
        if (!owner || !bannerRef) return;
        Keep(tweens.Scale(*bannerRef, 1.f, kStepDuration)
                 .SetEase(engine::Ease::InOutSine)
                 .OnComplete([this, &tweens, owner, titleRef] {
                     if (!owner || !titleRef) return;
                     Keep(tweens.Scale(*titleRef, kTitlePeak, kStepDuration)
                              .SetEase(engine::Ease::InOutSine)
                              .OnComplete([this, &tweens, owner, titleRef] {
                                  if (!owner || !titleRef) return;
                                  Keep(tweens.Scale(*titleRef, 1.f, kStepDuration)
                                           .SetEase(engine::Ease::InOutSine)
                                           .SetLoops(-1, engine::LoopType::Yoyo));
                              }));
                 }));
    }));
}

void ResultScreenIntro::Keep(engine::TweenHandle tween) {
    // Ended tweens are dropped here, so the list stays as short as the entrance itself.
    std::erase_if(_tweens, [](const engine::TweenHandle& held) { return !held.IsActive(); });
    _tweens.push_back(std::move(tween));
}

void ResultScreenIntro::Stop() {
    for (engine::TweenHandle& tween : _tweens)
        tween.Kill();
    _tweens.clear();
}

}  // namespace game
