#pragma once
#include "engine/core/Enum.h"

namespace game {

/// The map's areas. The member names are the stored keys of each area's state.
enum class ChunkID { Main, Chicken, Goat, Fox, Wolf, Deer, Bunny, Boar, Armory, Fox_2 };

}  // namespace game

ENGINE_ENUM_NAMES(game::ChunkID, "Main", "Chicken", "Goat", "Fox", "Wolf", "Deer", "Bunny", "Boar", "Armory",
                  "Fox_2");
