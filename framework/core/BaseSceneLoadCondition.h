#pragma once
#include <string>

#include "engine/core/Component.h"
#include "framework/core/SceneName.h"

namespace framework {

/// Chooses the first game scene at the end of the boot.
class BaseSceneLoadCondition : public engine::Component {
public:
    virtual SceneName GetSceneName() = 0;
};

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

/// The member named exactly `name`; std::invalid_argument otherwise.
SceneName ParseSceneName(const std::string& name);

}  // namespace framework
