/*
 * Shows the carried meat as a pile of pieces on the hunter. LateUpdate polls the meat total, turns
 * it into a piece count, and calls Show only when that count differs from the one on display.
 */
#include "game/hunting/MeatStack.h"

#include <algorithm>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "framework/data/DataContainer.h"
#include "framework/data/DataManager.h"

namespace game {

// Rounds up, then caps: 25 meat at 10 a piece gives (25 + 9) / 10 = 3, or 2 if the stack has only
// two. The 64-bit sum cannot overflow near the int limit, and a piece value below 1 counts as 1,
// which avoids dividing by zero.
int MeatStack::VisiblePieces(int meat, int meatPerPiece, int capacity) {
    if (meat <= 0 || capacity <= 0) return 0;
    const std::int64_t per = std::max(meatPerPiece, 1);
    return static_cast<int>(std::min<std::int64_t>((meat + per - 1) / per, capacity));
}

// Matches the initial _shown of 0, so the first Show pops in each piece it needs.
void MeatStack::Awake() {
    for (const auto& piece : _pieces)
        if (piece) piece->SetActive(false);
}

void MeatStack::LateUpdate() {
    framework::DataManager* data = framework::DataManager::Instance();
    const int meat = data ? data->DataContainer().Meat() : 0;
    const int count = VisiblePieces(meat, _meatPerPiece, static_cast<int>(_pieces.size()));
    if (count != _shown) Show(count);
}

void MeatStack::Show(int count) {
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    for (int i = 0; i < static_cast<int>(_pieces.size()); ++i) {
        engine::GameObject* piece = _pieces[static_cast<size_t>(i)].Get();
        if (!piece) continue;
        const bool shown = i < count;
        if (shown && i >= _shown) {
            // Pops in from nothing to its full size, 1 (its parts carry their own scales).
            engine::Transform& transform = piece->GetTransform();
            // A piece that left and came back quickly may still be growing; the old tween would
            // compete with the new one.
            tweens.KillTweensOf(transform);
            transform.SetLocalScale(glm::vec3(0.f));
            tweens.Scale(transform, 1.f, 0.2f);
        }
        piece->SetActive(shown);
    }
    _shown = count;
}

}  // namespace game
