/*
 * Runs the aiming countdown widget. EnableTimer clears it, stores the length and target and starts
 * the Timer routine, which advances the ring each frame and puts the holder over the target. The
 * ring's fill doubles as the record of progress that Progress hands out. The routine calls
 * DisableTimer when time is up, or just ends once _disabled is set from elsewhere. Start must run
 * first, since resetting restores the positions it records.
 */
#include "game/hunting/AimTimer.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTweens.h"
#include "game/core/KeptClear.h"

namespace game {
void AimTimer::Start() {
    _camera = engine::Camera::Main(GetWorld());
    _startCrossHairPos = _crossHair->AnchoredPosition();
    const glm::vec2 holder = _holder->AnchoredPosition();
    _initPos = {holder.x, holder.y, 0.f};
}

float AimTimer::Progress() const {
    return _fill ? _fill->FillAmount() : 0.f;
}

void AimTimer::ResetTimer() {
    _timeText->SetText("0");
    _fill->SetFillAmount(0.f);
    _holder->SetAnchoredPosition({_initPos.x, _initPos.y});
    _target.Reset();
}

void AimTimer::EnableTimer(float time, engine::Transform* target) {
    // Comes before the target is stored, because ResetTimer clears it.
    ResetTimer();
    _time = time;
    _target = target;
    _timer->GetGameObject().SetActive(true);
    // Must be cleared before the routine checks it, as the routine quits when it finds the flag
    // set.
    _disabled = false;
    CrossHairAnim();
    engine::TweenCounter(*_timeText, 0, 100, time);
    StartRoutine(Timer());
}

void AimTimer::CrossHairAnim() {
    // The point lies within a circle of half the background's width: for a width of 80 it is at
    // most 40 units from the zero position. A 2 second countdown spends 1 second going out and 1
    // second coming back.
    const glm::vec2 p = GetWorld().Rng().InsideUnitCircle();
    const float w = _bg->Rect().Width();
    engine::RectTransform& crossHair = *_crossHair;
    const float half = _time * 0.5f;
    engine::TweenAnchoredPosition(crossHair, {p.x * w * 0.5f, p.y * w * 0.5f}, half)
        .OnComplete([&crossHair, half] {
            engine::TweenAnchoredPosition(crossHair, {0.f, 0.f}, half);
        });
}

void AimTimer::DisableTimer() {
    _disabled = true;
    _timer->GetGameObject().SetActive(false);
    _crossHair->SetAnchoredPosition(_startCrossHairPos);
    ResetTimer();
}

engine::Routine AimTimer::Timer() {
    float i = 0.f;
    for (;;) {
        // Tested before the fill is computed, so a length of zero ends the countdown here and i /
        // _time never divides by zero.
        if (i >= _time) {
            DisableTimer();
            co_return;
        }
        if (_disabled) co_return;
        i += GetWorld().GetTime().DeltaTime();
        _fill->SetFillAmount(i / _time);
        if (_camera && _target) {
            const glm::vec3 screen =
                _camera->WorldToScreenPoint(_target->Position() + glm::vec3(0.f, 3.f, 0.f));
            // Screen points are window pixels (down from the top); the holder's place is canvas units.
            const glm::vec2 window = GetWorld().GetScreen().Size();
            const glm::vec2 over = _holder->AnchoredPositionAtWindowPoint({screen.x, screen.y});
            // Kept wholly inside the safe area, under the HUD's band, when the animal is near an edge.
            const engine::UiLayout canvas = _holder->Layout();
            const float unit = canvas.canvasScale > 0.f ? 1.f / canvas.canvasScale : 1.f;
            const engine::ScreenInsets& inset = canvas.safeInsets;
            const glm::vec2 size = _timer->Rect().size;
            const glm::vec2 lowest = glm::vec2(inset.left, inset.bottom) * unit;
            // For a 1000 by 2000 pixel window at scale 2, with a top inset of 80, a clearance of
            // 60 and a 100 by 120 widget, this is (400, 780). The outer max keeps it from dropping
            // below lowest, as clamp requires; a widget too big for the room sits at lowest.
            const glm::vec2 highest = glm::max(window * unit - glm::vec2(inset.right, inset.top) * unit -
                                                   glm::vec2(0.f, _topClearance) - size,
                                               lowest);
            glm::vec2 corner = glm::clamp(over - 0.5f * size, lowest, highest);
            // Moved off the first-run hint where it would stand on it. The holder is anchored at
            // the canvas's bottom-left corner, so its box in window pixels (y down) is:
            const float scale = canvas.canvasScale;
            const glm::vec2 low{corner.x * scale, window.y - (corner.y + size.y) * scale};
            const glm::vec2 high{(corner.x + size.x) * scale, window.y - corner.y * scale};
            const glm::vec2 roomLow{lowest.x * scale, window.y - (highest.y + size.y) * scale};
            const glm::vec2 roomHigh{(highest.x + size.x) * scale, window.y - lowest.y * scale};
            const glm::vec2 move =
                KeptClear::MoveOutOf(low, high, roomLow, roomHigh).value_or(glm::vec2(0.f));
            // The move is in pixels with y down: 30 pixels down at scale 2 lowers the corner by 15
            // units.
            corner += glm::vec2(move.x, -move.y) * unit;
            _holder->SetAnchoredPosition(corner);
        }
        co_await engine::WaitForNextFrame{};
    }
}

}  // namespace game
