#pragma once
#include <cstdint>

#include "engine/core/Enum.h"

namespace game {

/// The weapon types; the saved current rifle holds one of these values (0 when nothing was saved).
enum class RifleType : int32_t { Default = 0, Optic = 1, Sniper = 2, Crossbow = 3 };

}  // namespace game

ENGINE_ENUM_NAMES(game::RifleType, "Default", "Optic", "Sniper", "Crossbow");
