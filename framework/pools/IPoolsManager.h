#pragma once
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"

namespace framework {

/// Pools of clones by the type string their templates declare.
class IPoolsManager {
public:
    virtual ~IPoolsManager() = default;

    /// The type strings that have a pool.
    virtual std::vector<std::string> AvailableTypes() const = 0;
    /// A clone from the pool of that type; a type without a pool is an error (std::out_of_range).
    virtual engine::GameObject* Get(const std::string& typeAsString) = 0;
    template <class T>
    T* Get(const std::string& typeAsString) {
        engine::GameObject* object = Get(typeAsString);
        return object ? object->GetComponent<T>() : nullptr;
    }
    /// The pool keyed by the member name of `type`.
    template <class T, engine::NamedEnum TType>
    T* Get(TType type) {
        return Get<T>(engine::EnumToString(type));
    }
    virtual engine::GameObject* GetTemplate(const std::string& typeAsString) = 0;
    /// False when the object has no type, no pool has its type, or that pool does not hold it.
    virtual bool Remove(engine::GameObject* object) = 0;
    virtual void RemoveAll() = 0;
    virtual bool Return(engine::GameObject* object) = 0;
    virtual void ReturnAll() = 0;
};

}  // namespace framework
