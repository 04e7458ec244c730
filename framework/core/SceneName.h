#pragma once
#include "engine/core/Enum.h"

namespace framework {

/// The scenes of the application; an engine scene's name is exactly the member's name.
enum class SceneName { InitScene = 0, Game = 1 };

enum class LoadSceneResult { Success = 0, Failed = 1, Interrupted = 2 };

}  // namespace framework

ENGINE_ENUM_NAMES(framework::SceneName, "InitScene", "Game");
ENGINE_ENUM_NAMES(framework::LoadSceneResult, "Success", "Failed", "Interrupted");
