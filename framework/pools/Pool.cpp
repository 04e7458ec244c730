/*
 * Lists each clone in _allItemsList and also in either the active or the inactive list. Get and
 * Return move a clone between those two, and Remove takes it out of the lists and destroys it. The
 * lists are updated before the notices to IPoolable go out, so a handler that calls back into the
 * pool meets the new state.
 */
#include "framework/pools/Pool.h"

#include <algorithm>

#include "engine/core/World.h"
#include "framework/pools/IPoolable.h"
#include "framework/pools/PoolableElement.h"

namespace framework {
namespace {

using ItemList = std::vector<engine::Ref<engine::GameObject>>;

/// Removes the first entry for `object`; false when there is none.
bool EraseFirst(ItemList& list, const engine::GameObject* object) {
    const auto it =
        std::find_if(list.begin(), list.end(),
                     [object](const engine::Ref<engine::GameObject>& item) { return item.Get() == object; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

Pool* Pool::Create(engine::GameObject& templateObject, int initialCount, std::string objectName) {
    engine::GameObject* object = templateObject.GetWorld().CreateObject(std::move(objectName));
    // Its own creation step finds no template and a count of 0, and makes nothing.
    Pool* pool = object->AddComponent<Pool>();
    pool->_template = &templateObject;
    pool->_initialCount = initialCount;
    // The template and count were set only after the component was added, so the clones have to be
    // made by this explicit call.
    pool->InitializeItems();
    return pool;
}

void Pool::Awake() {
    InitializeItems();
}

void Pool::InitializeItems() {
    // Only the shortfall is made: a count of 4 with 1 clone present gives 3 more. With enough
    // clones the result is 0, so a repeated call adds nothing.
    const int missing = std::max(_initialCount - static_cast<int>(_allItemsList.size()), 0);
    for (int i = 0; i < missing; ++i)
        GetTemplateInstance(false);
}

engine::GameObject* Pool::GetTemplateInstance(bool activeAfterAdding) {
    engine::GameObject& templateObject = *_template;
    engine::Ref<engine::GameObject> clone = GetWorld().Instantiate(templateObject, &GetGameObject());
    if (!clone) return nullptr;  // its own creation hooks destroyed it
    // The suffix is the list size before this clone joins, so the first one gets 0. After a
    // removal a number can come up again, so the name is no unique key.
    clone->SetName("Pooled_" + templateObject.Name() + "_" + std::to_string(_allItemsList.size()));
    clone->AddComponent<PoolableElement>()->Pool = this;
    _allItemsList.push_back(clone);
    (activeAfterAdding ? _activeItemsList : _inactiveItemsList).push_back(clone);
    // The clone is already listed here, so code that runs on activation can find it in the pool. A
    // clone already in the wanted state is not switched again.
    if (clone->ActiveSelf() != activeAfterAdding) clone->SetActive(activeAfterAdding);
    return clone.Get();
}

engine::GameObject* Pool::Get() {
    engine::Ref<engine::GameObject> object;
    if (!_inactiveItemsList.empty() && _inactiveItemsList.back()) {
        object = _inactiveItemsList.back();
        _inactiveItemsList.pop_back();
        _activeItemsList.push_back(object);
        object->SetActive(true);
    } else {
        object = GetTemplateInstance(true);
    }
    // Tested again because activation can run the clone's own code, which may have destroyed it.
    if (object)
        if (auto* poolable = object->GetComponent<IPoolable>()) poolable->_OnActivated();
    return object.Get();
}

bool Pool::Return(engine::GameObject* object) {
    // Only a clone that is out can come back: one given back twice, or one from another pool, is
    // refused before anything changes.
    if (!object || !EraseFirst(_activeItemsList, object)) return false;
    engine::Ref<engine::GameObject> returned = object;
    _inactiveItemsList.push_back(returned);
    returned->SetActive(false);
    if (returned)
        if (auto* poolable = returned->GetComponent<IPoolable>()) poolable->_OnDeactivated();
    return true;
}

void Pool::ReturnAll() {
    // Return edits _activeItemsList, so the loop walks a copy. A clone that an earlier handler has
    // already given back is simply refused by Return.
    const ItemList snapshot = _activeItemsList;
    for (const engine::Ref<engine::GameObject>& object : snapshot)
        Return(object.Get());
}

bool Pool::Remove(engine::GameObject* object) {
    // Leaving _allItemsList first makes a nested Remove of the same object, say from the notice
    // raised by Return below, find nothing and stop.
    if (!object || !EraseFirst(_allItemsList, object)) return false;
    engine::Ref<engine::GameObject> removed = object;
    // A clone that is out gets its deactivation notice before it is destroyed and lands in the
    // inactive list; a waiting one is refused and is there already. The next line clears that
    // entry in both cases.
    Return(object);
    EraseFirst(_inactiveItemsList, object);
    GetWorld().Destroy(removed.Get());
    return true;
}

void Pool::RemoveAll() {
    const ItemList snapshot = _allItemsList;
    for (const engine::Ref<engine::GameObject>& object : snapshot)
        Remove(object.Get());
}

}  // namespace framework
