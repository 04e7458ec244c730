#pragma once
// The social SDK as the game sees it: initialise with a completion callback, ask whether
// initialised.
#include <functional>

namespace engine {

class SocialBackend {
public:
    virtual ~SocialBackend() = default;
    /// Requests initialisation; `onComplete` runs once for this request, on the main thread inside
    /// a later Update, whether or not it succeeded (ask IsInitialized).
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// True after a successful initialisation.
    virtual bool IsInitialized() const = 0;
    /// Lets the SDK finish pending work and run due callbacks; called once per frame.
    virtual void Update() = 0;
};

}  // namespace engine
