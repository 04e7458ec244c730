#include "engine/platform/DesktopSocial.h"

#include <utility>

namespace engine {

void DesktopSocial::Initialize(std::function<void()> onComplete) {
    _startup.Request([this, onComplete = std::move(onComplete)](bool succeeded) {
        // Once initialised the SDK stays so; a failed repeat request does not undo it.
        _initialized = _initialized || succeeded;
        if (onComplete) onComplete();
    });
}

}  // namespace engine
