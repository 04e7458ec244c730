/*
 * Turns a collider's entry into opening the rental shop, asked for at each entry.
 */
#include "game/territory/RentalTrigger.h"

#include "game/core/SceneSingleton.h"
#include "game/territory/RentalShop.h"

namespace game {

void RentalTrigger::OnTriggerEnter(engine::Collider&) {
    Required(RentalShop::Instance()).OpenShop();
}

}  // namespace game
