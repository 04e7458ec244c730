/*
 * Fills the type registry it is handed with the hunting classes, pairing each C++ type with a
 * string name. Data-only types such as RifleProperties go in through RegisterAsset, and the
 * behaviours attached to game objects through RegisterComponent. The function keeps no state of
 * its own, so everything it does ends up in the registry passed in.
 */
#include "game/hunting/HuntingTypes.h"

// The reflected references need the complete types they point at.
#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hunting/AimSecondsLabel.h"
#include "game/hunting/AimTimer.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Animal.h"
#include "game/hunting/AnimalProperties.h"
#include "game/hunting/AspectRatio.h"
#include "game/hunting/BillBoard.h"
#include "game/hunting/CameraAspect.h"
#include "game/hunting/CameraFollower.h"
#include "game/hunting/Loot.h"
#include "game/hunting/LootController.h"
#include "game/hunting/MeatStack.h"
#include "game/hunting/MovementController.h"
#include "game/hunting/OcclusionFader.h"
#include "game/hunting/RangeZone.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleProperties.h"
#include "game/hunting/RifleShop.h"
#include "game/hunting/RifleShopTrigger.h"
#include "game/hunting/RifleUiProps.h"
#include "game/hunting/ShopButton.h"
#include "game/hunting/WanderAI.h"

namespace game {

// Each name is a separate string literal, so renaming a class in C++ leaves its registered name as
// it was. A new hunting type needs both its header above and a line here.
void RegisterHuntingTypes(engine::TypeRegistry& registry) {
    // Assets are held by shared pointer rather than by an engine reference: a Rifle holds its
    // RifleProperties that way, and CameraFollower its list of CameraAspect.
    registry.RegisterAsset<RifleProperties>("RifleProperties");
    registry.RegisterAsset<AnimalProperties>("AnimalProperties");
    registry.RegisterAsset<AspectRatio>("AspectRatio");
    registry.RegisterAsset<CameraAspect>("CameraAspect");
    // Components refer to one another through engine references, as Loot does to its
    // LootController, and each is registered under its own class name.
    registry.RegisterComponent<MovementController>("MovementController");
    registry.RegisterComponent<MeatStack>("MeatStack");
    registry.RegisterComponent<OcclusionFader>("OcclusionFader");
    registry.RegisterComponent<CameraFollower>("CameraFollower");
    registry.RegisterComponent<BillBoard>("BillBoard");
    registry.RegisterComponent<AimingController>("AimingController");
    registry.RegisterComponent<AimTimer>("AimTimer");
    registry.RegisterComponent<AimSecondsLabel>("AimSecondsLabel");
    registry.RegisterComponent<Rifle>("Rifle");
    registry.RegisterComponent<RangeZone>("RangeZone");
    registry.RegisterComponent<Animal>("Animal");
    registry.RegisterComponent<WanderAI>("WanderAI");
    registry.RegisterComponent<LootController>("LootController");
    registry.RegisterComponent<Loot>("Loot");
    registry.RegisterComponent<RifleShop>("RifleShop");
    registry.RegisterComponent<RifleUiProps>("RifleUiProps");
    registry.RegisterComponent<RifleShopTrigger>("RifleShopTrigger");
    registry.RegisterComponent<ShopButton>("ShopButton");
}

}  // namespace game
