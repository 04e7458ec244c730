#pragma once
#include "engine/core/Component.h"
#include "framework/core/SceneName.h"

namespace framework {

/// Chooses the first game scene at the end of the boot.
class BaseSceneLoadCondition : public engine::Component {
public:
    virtual SceneName GetSceneName() = 0;
};

}  // namespace framework
