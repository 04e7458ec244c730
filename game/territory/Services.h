#pragma once
// The start-up service of the outside SDKs: initialises the analytics SDK and the social SDK,
// and holds the boot until the social SDK reports itself initialised. A failed social start is
// tried again from the next frame, up to a set number of attempts; after the last failure the
// game starts without it.
#include "engine/core/Routine.h"
#include "framework/core/ServiceInitializer.h"

namespace engine {
class SdkServices;
}

namespace game {

class Services final : public framework::ServiceInitializer {
public:
    static void Reflect(auto& type) { type.Field("_socialInitAttempts", &Services::_socialInitAttempts); }

    /// Starts both SDKs; `caller` is not used.
    void StartLoad(engine::Component& caller) override;
    /// True once the social SDK has initialised, or once its last attempt has failed.
    bool IsLoaded() override { return _fbInitialized || _gaveUp; }
    /// The social SDK's completion callback, once per request.
    void OnInitComplete();

    /// Social initialisations requested so far.
    int SocialAttempts() const { return _attempts; }

private:
    engine::SdkServices& Sdks() const;
    void RequestSocialInit();
    engine::Routine RetryNextFrame();

    int _socialInitAttempts = 5;
    bool _fbInitialized = false;
    bool _gaveUp = false;
    int _attempts = 0;
};

}  // namespace game
