/*
 * Turns each kind of pulse into a library pattern and plays it through the haptics library of this
 * component's world.
 */
#include "framework/haptics/VibrationTapticClient.h"

#include "framework/haptics/HapticsLibrary.h"

namespace framework {

engine::HapticPattern VibrationTapticClient::PatternOf(TapticType tapticType) {
    using engine::HapticPattern;
    switch (tapticType) {
        case TapticType::ImpactLight:
            return HapticPattern::LightImpact;
        case TapticType::ImpactMedium:
            return HapticPattern::MediumImpact;
        case TapticType::ImpactHeavy:
            return HapticPattern::HeavyImpact;
        case TapticType::NotificationSuccess:
            return HapticPattern::Success;
        case TapticType::NotificationWarning:
            return HapticPattern::Warning;
        case TapticType::NotificationError:
            return HapticPattern::Failure;
        case TapticType::Selection:
            return HapticPattern::Selection;
        case TapticType::Soft:
            return HapticPattern::SoftImpact;
    }
    // Reached by a value with no case above, such as a stray number cast to TapticType; Call still
    // sends that request, with pattern None.
    return HapticPattern::None;
}

std::vector<RuntimePlatform> VibrationTapticClient::AvailablePlatforms() const {
    return {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer};
}

// For example, ImpactHeavy goes out as HeavyImpact, with the vibration fallback on and controller
// rumble off.
void VibrationTapticClient::Call(TapticType tapticType) {
    engine::HapticRequest request;
    request.pattern = PatternOf(tapticType);
    request.fallbackToVibration = true;
    request.rumbleController = false;
    request.controllerId = -1;
    // The library is looked up at each pulse, so a back end installed through SetBackend serves
    // the next one; the first pulse may create the library.
    HapticsLibrary::Of(GetWorld()).Play(request);
}

}  // namespace framework
