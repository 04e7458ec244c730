#pragma once
// Clones of one template object kept under the pool's object and reused: handed out active,
// given back inactive, the most recently returned one first. The pool grows when every clone
// is out and never shrinks by itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/pools/IPool.h"

namespace framework {

class Pool final : public engine::Component, public IPool {
public:
    static void Reflect(auto& type) {
        type.Field("_template", &Pool::_template).Field("_initialCount", &Pool::_initialCount);
    }

    /// A new pool on a new root object named `objectName`, with `initialCount` inactive clones.
    static Pool* Create(engine::GameObject& templateObject, int initialCount, std::string objectName);

    engine::GameObject* Template() const { return _template.Get(); }

    using IPool::Get;
    engine::GameObject* Get() override;
    bool Return(engine::GameObject* object) override;
    void ReturnAll() override;
    bool Remove(engine::GameObject* object) override;
    void RemoveAll() override;

    /// Makes the clones ahead.
    void Awake() override;

private:
    /// Clones the template under the pool's object as "Pooled_<template>_<count so far>".
    engine::GameObject* GetTemplateInstance(bool activeAfterAdding);
    void InitializeItems();

    engine::Ref<engine::GameObject> _template;
    int _initialCount = 0;
    std::vector<engine::Ref<engine::GameObject>> _allItemsList;
    std::vector<engine::Ref<engine::GameObject>> _activeItemsList;
    std::vector<engine::Ref<engine::GameObject>> _inactiveItemsList;
};

}  // namespace framework
