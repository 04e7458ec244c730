#pragma once
// Beside the butcher's stall, what one meat point sells for ("= 10" between a meat and a money
// icon), read from the stall's exchange rate when the label starts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ButcherShop;

class ButcherRateLabel : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_shop", &ButcherRateLabel::_shop).Field("_label", &ButcherRateLabel::_label);
    }

    /// "= 10", "= 1,500", "= 2.5M": money for one meat point, none below zero.
    static std::string Format(int rate);

    void Start() override;

private:
    engine::Ref<ButcherShop> _shop;
    engine::Ref<engine::Text> _label;
};

}  // namespace game
