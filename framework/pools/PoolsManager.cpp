/*
 * Awake fills _pools with pairs of type key and pool, and the other methods search that list and
 * forward to what they find. Calls that take a type string go through PoolOf, which throws on an
 * unknown key. Calls that take an object go through PoolFor, which gives null, so that they return
 * false.
 */
#include "framework/pools/PoolsManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "framework/pools/ITypedElement.h"
#include "framework/pools/Pool.h"

namespace framework {

void PoolsManager::Awake() {
    engine::GameObject& self = GetGameObject();
    if (!self.GetTransform().Children().empty()) {
        // No pool is made on this path, so Get and GetTemplate throw for any type afterwards, and
        // Return and Remove give false.
        SetEnabled(false);
        engine::Log::Error("Remove all children from this game object: " + self.Name());
        return;
    }
    for (const engine::Ref<engine::GameObject>& entry : _templatesForPooling) {
        // The name of the template object is compared with the type keys, as the list is edited
        // by template name.
        const std::string name = entry ? entry->Name() : "null";
        const bool known =
            std::any_of(_pools.begin(), _pools.end(), [&](const auto& p) { return p.first == name; });
        // A rejected entry is logged and skipped, and the rest of the list is still processed.
        if (!entry || known) {
            engine::Log::Error("Duplicate prefab '" + name + "' in the pooling list");
            continue;
        }
        Pool* pool = Pool::Create(*entry, _initialCountPerType, "Pool");
        const auto* typed = entry->GetComponent<ITypedElement>();
        const std::string key = typed ? typed->TypeAsString() : std::string();
        const bool taken =
            std::any_of(_pools.begin(), _pools.end(), [&](const auto& p) { return p.first == key; });
        // The first template with a given key keeps it. Keys in _pools therefore stay unique, and
        // the searches below can stop at their first match.
        if (!typed || taken) {
            engine::Log::Error("No type found on prefab '" + name + "'");
            continue;
        }
        _pools.emplace_back(key, pool);
    }
}

std::vector<std::string> PoolsManager::AvailableTypes() const {
    std::vector<std::string> types;
    types.reserve(_pools.size());
    for (const auto& [type, pool] : _pools)
        types.push_back(type);
    return types;
}

Pool& PoolsManager::PoolOf(const std::string& typeAsString) const {
    for (const auto& [type, pool] : _pools)
        if (type == typeAsString) return *pool;
    throw std::out_of_range("The given key '" + typeAsString + "' was not present in the pools.");
}

Pool* PoolsManager::PoolFor(engine::GameObject* object) const {
    // The key is read from the object itself: a clone carries its template's ITypedElement, which
    // leads back to the pool of that type.
    const auto* typed = object ? object->GetComponent<ITypedElement>() : nullptr;
    if (!typed) return nullptr;
    const std::string key = typed->TypeAsString();
    for (const auto& [type, pool] : _pools)
        if (type == key) return pool.Get();
    return nullptr;
}

engine::GameObject* PoolsManager::Get(const std::string& typeAsString) {
    return PoolOf(typeAsString).Get();
}

engine::GameObject* PoolsManager::GetTemplate(const std::string& typeAsString) {
    return PoolOf(typeAsString).Template();
}

bool PoolsManager::Return(engine::GameObject* object) {
    Pool* pool = PoolFor(object);
    // A matching type only selects the pool. The pool then checks its own lists, so a foreign
    // object of the same type still gives false.
    return pool && pool->Return(object);
}

bool PoolsManager::Remove(engine::GameObject* object) {
    Pool* pool = PoolFor(object);
    return pool && pool->Remove(object);
}

void PoolsManager::ReturnAll() {
    for (const auto& [type, pool] : _pools)
        pool->ReturnAll();
}

void PoolsManager::RemoveAll() {
    // The emptied pools stay registered, so a later Get still finds its type and makes a new
    // clone.
    for (const auto& [type, pool] : _pools)
        pool->RemoveAll();
}

}  // namespace framework
