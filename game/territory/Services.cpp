#include "game/territory/Services.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/SdkServices.h"

namespace game {

engine::SdkServices& Services::Sdks() const {
    return engine::SdkServices::Of(GetWorld());
}

void Services::StartLoad(engine::Component&) {
    Sdks().Analytics().Initialize();
    RequestSocialInit();
}

void Services::RequestSocialInit() {
    ++_attempts;
    // The callback may come after this service is gone (its scene unloaded); it then does nothing.
    engine::Ref<Services> self(this);
    Sdks().Social().Initialize([self] {
        if (Services* service = self.Get()) service->OnInitComplete();
    });
}

void Services::OnInitComplete() {
    if (!Sdks().Social().IsInitialized()) {
        engine::Log::Error("Facebook failed to initialize.");
        if (_attempts < std::max(1, _socialInitAttempts)) {
            // Never from inside the SDK's own callback: a back end that fails synchronously
            // would otherwise recurse without end.
            StartRoutine(RetryNextFrame());
            return;
        }
        engine::Log::Error("Facebook did not initialize after " + std::to_string(_attempts) +
                           " attempts; starting without it.");
        _gaveUp = true;
        return;
    }
    engine::Log::Info("Facebook initialized.");
    _fbInitialized = true;
}

engine::Routine Services::RetryNextFrame() {
    co_await engine::WaitForNextFrame{};
    RequestSocialInit();
}

}  // namespace game
