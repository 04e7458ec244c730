#pragma once
#include <string>

#include "framework/core/BaseSceneLoadCondition.h"

namespace framework {

/// Picks "<prefix><level>" from a level number wrapped by the number of level scenes.
class FirstSceneLoadExampleCondition final : public BaseSceneLoadCondition {
public:
    int currentLevelInLevelManager = 0;
    std::string sceneNameStartsWith = "Level_";
    int offset = 0;
    int totalLevelsCount = 10;

    /// Raises std::invalid_argument when the formed name is not a scene.
    SceneName GetSceneName() override;

    static void Reflect(auto& type) {
        type.Field("currentLevelInLevelManager", &FirstSceneLoadExampleCondition::currentLevelInLevelManager)
            .Field("sceneNameStartsWith", &FirstSceneLoadExampleCondition::sceneNameStartsWith)
            .Field("offset", &FirstSceneLoadExampleCondition::offset)
            .Field("totalLevelsCount", &FirstSceneLoadExampleCondition::totalLevelsCount);
    }
};

}  // namespace framework
