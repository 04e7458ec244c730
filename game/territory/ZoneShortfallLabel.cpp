/*
 * Recomputes the label each frame from the chunk and the saved money, so that it needs no change
 * event; without an unopened chunk or saved data it shows nothing.
 */
#include "game/territory/ZoneShortfallLabel.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/tween/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/core/SavedData.h"
#include "game/territory/Chunk.h"
#include "game/territory/TriggerMoneyZone.h"

namespace game {

std::string ZoneShortfallLabel::Format(int price, int paid, int money) {
    // Price 1000 with 300 paid leaves 700, and 200 in hand leaves 500 missing. A negative paid or
    // money counts as 0, so missing never exceeds price and fits the cast to int.
    const std::int64_t left = static_cast<std::int64_t>(price) - std::max(paid, 0);
    const std::int64_t missing = left - std::max(money, 0);
    if (missing <= 0) return "";
    return "Need " + engine::FormatThousands(static_cast<int>(missing)) + " more";
}

void ZoneShortfallLabel::LateUpdate() {
    if (!_label) return;
    const TriggerMoneyZone* zone = GetGameObject().GetComponentInParent<TriggerMoneyZone>();
    const Chunk* chunk = zone ? zone->GetChunk() : nullptr;
    framework::DataManager* data = framework::DataManager::Instance();
    if (!chunk || !data || chunk->Activated()) {
        _label->SetText("");
        return;
    }
    _label->SetText(Format(chunk->Price(), chunk->MoneyProgress(), data->DataContainer().Money()));
}

}  // namespace game
