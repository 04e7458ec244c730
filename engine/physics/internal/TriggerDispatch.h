#pragma once
// Delivers trigger notices to the components of a collider's object.
#include <cstdint>

namespace engine {

class Collider;

enum class TriggerNotice : uint8_t { Enter, Stay, Exit };

class TriggerDispatch {
public:
    /// Calls the notice's hook with `other` on every component of `self`'s object, enabled or
    /// not (a component switched off in the same deactivation still hears the exit), except
    /// those waiting to be destroyed. An exception from a hook is logged and the rest still run.
    /// Returns false when `self` or `other` was destroyed by a hook on the way.
    static bool Send(TriggerNotice notice, Collider& self, Collider& other);
};

}  // namespace engine
