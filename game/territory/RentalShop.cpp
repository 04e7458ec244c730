#include "game/territory/RentalShop.h"

#include "game/territory/SceneSingleton.h"

namespace game {

engine::Ref<RentalShop> RentalShop::_instance;

RentalShop* RentalShop::Instance() {
    return FindSceneSingleton(_instance);
}

}  // namespace game
