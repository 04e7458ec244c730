#pragma once
// The exchangeable haptics back end and the kinds of pulse callers ask for.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace framework {

enum class TapticType {
    ImpactLight = 0,
    ImpactMedium = 1,
    ImpactHeavy = 2,
    NotificationSuccess = 3,
    NotificationWarning = 4,
    NotificationError = 5,
    Selection = 6,
    Soft = 7
};

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

/// A back end component on a template object that the settings point to; used in place.
class TapticClient : public engine::Component {
public:
    virtual std::vector<RuntimePlatform> AvailablePlatforms() const = 0;
    virtual void Call(TapticType tapticType) = 0;
};

}  // namespace framework

ENGINE_ENUM_NAMES(framework::TapticType, "ImpactLight", "ImpactMedium", "ImpactHeavy", "NotificationSuccess",
                  "NotificationWarning", "NotificationError", "Selection", "Soft");
