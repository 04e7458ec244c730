#include "framework/scenes/FirstSceneLoadExampleCondition.h"

#include <cstdint>
#include <string>

#include "framework/scenes/SceneManager.h"

namespace framework {

SceneName FirstSceneLoadExampleCondition::GetSceneName() {
    // Truncating remainder: the level keeps the sign of the level number. In 64 bits, so that
    // no editor value can trap or overflow (INT_MIN % -1, a level plus a large offset).
    const int64_t current = currentLevelInLevelManager;
    const int64_t level = totalLevelsCount == 0 ? current : current % int64_t{totalLevelsCount};
    return ParseSceneName(sceneNameStartsWith + std::to_string(level + int64_t{offset}));
}

}  // namespace framework
