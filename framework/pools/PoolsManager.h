#pragma once
// Builds one pool per template of an edit-time list when it is created, and serves them by the
// type string each template declares through its ITypedElement component.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/pools/IPoolsManager.h"

namespace framework {

class Pool;

class PoolsManager final : public engine::Component, public IPoolsManager {
public:
    static void Reflect(auto& type) {
        type.Field("_templatesForPooling", &PoolsManager::_templatesForPooling)
            .Field("_initialCountPerType", &PoolsManager::_initialCountPerType);
    }

    using IPoolsManager::Get;
    std::vector<std::string> AvailableTypes() const override;
    engine::GameObject* Get(const std::string& typeAsString) override;
    engine::GameObject* GetTemplate(const std::string& typeAsString) override;
    bool Remove(engine::GameObject* object) override;
    void RemoveAll() override;
    bool Return(engine::GameObject* object) override;
    void ReturnAll() override;

    /// Makes the pools; refuses to when its own object has children.
    void Awake() override;

private:
    /// The pool of that type; throws std::out_of_range when there is none.
    Pool& PoolOf(const std::string& typeAsString) const;
    /// The pool of the object's type, or none.
    Pool* PoolFor(engine::GameObject* object) const;

    std::vector<engine::Ref<engine::GameObject>> _templatesForPooling;
    int _initialCountPerType = 4;
    // Few pools: kept in insertion order and searched in place.
    std::vector<std::pair<std::string, engine::Ref<Pool>>> _pools;
};

}  // namespace framework
