/*
 * Opens the rifle shop when a collider tagged "Player" enters, ignoring other colliders; the scene
 * needs a shop.
 */
#include "game/hunting/RifleShopTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/SceneSingleton.h"
#include "game/hunting/RifleShop.h"

namespace game {

void RifleShopTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    Required(RifleShop::Instance()).OpenShop();
}

}  // namespace game
