#include "game/territory/TerritoryTypes.h"

#include "engine/core/Reflection.h"
#include "game/territory/MoneyFeedbackUI.h"
#include "game/territory/UIManager.h"

namespace game {

void RegisterTerritoryTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UIManager>("UIManager");
    registry.RegisterComponent<MoneyFeedbackUI>("MoneyFeedbackUI");
}

}  // namespace game
