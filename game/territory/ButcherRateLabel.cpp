/*
 * Writes the shop's rate into the label once at start, clamped at zero; a later rate change is not
 * shown.
 */
#include "game/territory/ButcherRateLabel.h"

#include <algorithm>

#include "engine/tween/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/territory/ButcherShop.h"

namespace game {

std::string ButcherRateLabel::Format(int rate) {
    return "= " + engine::FormatCompact(std::max(rate, 0));
}

void ButcherRateLabel::Start() {
    if (!_label || !_shop) return;
    _label->SetText(Format(_shop->Rate()));
}

}  // namespace game
