#pragma once
// What a pool of clones offers: hand-outs, returns and removals.
#include "engine/core/GameObject.h"

namespace framework {

class IPool {
public:
    virtual ~IPool() = default;

    /// An active clone: the most recently returned one, or a new one when none waits.
    virtual engine::GameObject* Get() = 0;
    /// Get(), then the clone's first component of type T (none if it has no such component).
    template <class T>
    T* Get() {
        engine::GameObject* object = Get();
        return object ? object->GetComponent<T>() : nullptr;
    }
    /// True if the object was handed out by this pool and is now back; false changes nothing.
    virtual bool Return(engine::GameObject* object) = 0;
    virtual void ReturnAll() = 0;
    /// True if the object belongs to this pool and has been destroyed; false changes nothing.
    virtual bool Remove(engine::GameObject* object) = 0;
    virtual void RemoveAll() = 0;
};

}  // namespace framework
