/*
 * Enters the three haptics components in a type registry, each under the exact short name that
 * lookups such as TypeUtility::GetTypeByName must then ask for.
 */
#include "framework/haptics/FrameworkHapticsTypes.h"

#include "engine/core/Reflection.h"
#include "framework/haptics/TapticButton.h"
#include "framework/haptics/TapticManager.h"
#include "framework/haptics/VibrationTapticClient.h"

namespace framework {

void RegisterFrameworkHapticsTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<TapticManager>("TapticManager");
    registry.RegisterComponent<VibrationTapticClient>("VibrationTapticClient");
    registry.RegisterComponent<TapticButton>("TapticButton");
}

}  // namespace framework
