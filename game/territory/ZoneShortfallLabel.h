#pragma once
// On a purchase zone's counter, what the player still lacks to open the chunk ("Need 1,200
// more"), empty while the money in hand covers the rest of the price. The chunk is the one sold
// by the zone the counter stands under.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ZoneShortfallLabel : public engine::Component {
public:
    static void Reflect(auto& type) { type.Field("_label", &ZoneShortfallLabel::_label); }

    /// "Need N more" when `money` is short of what is left of `price` after `paid`; else empty.
    static std::string Format(int price, int paid, int money);

    void LateUpdate() override;

private:
    engine::Ref<engine::Text> _label;
};

}  // namespace game
