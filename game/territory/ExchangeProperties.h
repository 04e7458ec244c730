#pragma once
#include "engine/core/Asset.h"

namespace game {

/// The butcher's rate: money paid for one meat point.
class ExchangeProperties : public engine::Asset {
public:
    static void Reflect(auto& type) {
        type.Field("_moneyForOneMeatPoint", &ExchangeProperties::_moneyForOneMeatPoint);
    }

    int MoneyForOneMeatPoint() const { return _moneyForOneMeatPoint; }

private:
    int _moneyForOneMeatPoint = 0;
};

}  // namespace game
