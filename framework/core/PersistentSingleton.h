#pragma once
// The claim every framework manager makes in its creation hook: the first instance becomes the
// static instance and its object persists across scene loads; a later one removes its own object
// and leaves the first registered. Managers differ only in how the duplicate goes away.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace framework {

/// How a duplicate manager removes its own object.
enum class DuplicateRemoval {
    /// Destroyed at the end of the frame (at once outside a frame).
    Destroy,
    /// Deactivated first, so that it sees no further hook this frame, then destroyed.
    DeactivateAndDestroy,
    /// Destroyed inside its creation, so that it never sees a frame.
    DestroyAtOnce,
};

/// Removes `duplicate`'s object in the given way.
void RemoveDuplicate(engine::Component& duplicate, DuplicateRemoval removal);

/// Makes `self` the instance held in `instance` and marks its object to persist; true. When a
/// live other instance is already held, removes `self`'s object instead and returns false.
template <class T>
bool ClaimPersistentInstance(engine::Ref<T>& instance, T& self, DuplicateRemoval removal) {
    if (instance && instance.Get() != &self) {
        RemoveDuplicate(self, removal);
        return false;
    }
    instance = &self;
    self.GetWorld().DontDestroyOnLoad(self.GetGameObject());
    return true;
}

}  // namespace framework
