#include "game/territory/RentalTrigger.h"

#include "game/territory/RentalShop.h"
#include "game/territory/SceneSingleton.h"

namespace game {

void RentalTrigger::OnTriggerEnter(engine::Collider&) {
    Required(RentalShop::Instance()).OpenShop();
}

}  // namespace game
