#pragma once
// A scene object: name, tag, layer, active flag, a transform and an ordered list of components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class TypeInfo;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& GetWorld() const { return _world; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activates or deactivates; hooks run at once for the whole subtree whose state changes.
    void SetActive(bool active);

    bool IsPersistent() const;
    /// The scene this object belongs to ("" for objects made outside any scene load).
    const std::string& SceneName() const { return Root()._sceneName; }
    /// True for prefab templates held by the resources (never found, never updated).
    bool IsTemplate() const { return Root()._template; }

    /// Adds a component; its hooks run as the ordering rules in Component.h say.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class World;
    friend class Resources;  // marks prefab templates
    const GameObject& Root() const;
    Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type, uint8_t phases);

    World& _world;
    Transform _transform;
    std::string _name;
    std::string _tag = "Untagged";
    std::string _sceneName;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _persistent = false;
    bool _template = false;
    bool _dormant = false;  // built by a background load that has not switched yet
    bool _destroyRequested = false;
    bool _destroying = false;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(Attach(std::move(component), nullptr, PhasesOf<T>()));
}

/// `component` as a `T`, or null. A final type is told by its exact type, which costs a
/// fraction of a dynamic_cast's walk through the bases (layouts ask for one every frame).
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>)
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = ComponentAs<T>(c.get()); t && c->IsAlive() && !c->_destroyRequested) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->_destroyRequested) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !_activeInHierarchy) return found;
    for (T* t : GetComponents<T>())
        found.push_back(t);
    for (Transform* child : _transform.Children())
        for (T* t : child->GetGameObject().GetComponentsInChildren<T>(includeInactive))
            found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine
