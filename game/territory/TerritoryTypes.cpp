/*
 * Enters the territory types into the engine's type registry, pairing each class with the text
 * name it is registered under. Components and assets go through different calls, and a further
 * group is added by a helper that receives the same registry. A new type needs its header included
 * here and a call of the matching kind.
 */
#include "game/territory/TerritoryTypes.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/territory/BorderFence.h"
#include "game/territory/ButcherRateLabel.h"
#include "game/territory/ButcherShop.h"
#include "game/territory/CarProps.h"
#include "game/territory/CarUIProps.h"
#include "game/territory/Chunk.h"
#include "game/territory/ChunkManager.h"
#include "game/territory/ChunkProgressCounter.h"
#include "game/territory/ExchangeProperties.h"
#include "game/territory/GuideMarker.h"
#include "game/territory/MoneyFeedbackUI.h"
#include "game/territory/RentalShop.h"
#include "game/territory/RentalTrigger.h"
#include "game/territory/ScreenAndServiceTypes.h"
#include "game/territory/ScreenPin.h"
#include "game/territory/Spawner.h"
#include "game/territory/TriggerMoneyZone.h"
#include "game/territory/UIManager.h"

namespace game {

void RegisterTerritoryTypes(engine::TypeRegistry& registry) {
    // Each name is a plain string that the compiler does not check against the class, so renaming
    // a class leaves its registered name as it was until the string is changed too.
    registry.RegisterComponent<UIManager>("UIManager");
    registry.RegisterComponent<MoneyFeedbackUI>("MoneyFeedbackUI");
    registry.RegisterComponent<Chunk>("Chunk");
    registry.RegisterComponent<ChunkManager>("ChunkManager");
    registry.RegisterComponent<ChunkProgressCounter>("ChunkProgressCounter");
    registry.RegisterComponent<TriggerMoneyZone>("TriggerMoneyZone");
    registry.RegisterComponent<ScreenPin>("ScreenPin");
    registry.RegisterComponent<ButcherShop>("ButcherShop");
    registry.RegisterComponent<ButcherRateLabel>("ButcherRateLabel");
    registry.RegisterComponent<GuideMarker>("GuideMarker");
    registry.RegisterComponent<Spawner>("Spawner");
    registry.RegisterComponent<BorderFence>("BorderFence");
    // Registered as an asset, as CarProps is below, unlike the component types around them.
    registry.RegisterAsset<ExchangeProperties>("ExchangeProperties");
    registry.RegisterComponent<RentalShop>("RentalShop");
    registry.RegisterComponent<CarUIProps>("CarUIProps");
    registry.RegisterComponent<RentalTrigger>("RentalTrigger");
    registry.RegisterAsset<CarProps>("CarProps");
    // Hands over the same registry, so one call to this function also covers the types that the
    // helper registers.
    RegisterScreenAndServiceTypes(registry);
}

}  // namespace game
