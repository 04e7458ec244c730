/*
 * Changes a scene object's state and passes the consequences on: a new layer goes to the
 * components' hooks, a new active flag or a new component to the world. Persistence is read from
 * the topmost ancestor, so a child's own flag does not count.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : _world(world), _transform(*this), _name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    // Pinned to 0..31: layer 40 becomes 31, and setting 40 again changes nothing.
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped == _layer) return;
    _layer = clamped;
    // By index: a hook may add components.
    for (size_t i = 0; i < _components.size(); ++i)
        _components[i]->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // An object without a parent counts as under an active one.
    const Transform* parent = _transform.Parent();
    _world.RefreshActive(*this, parent ? parent->GetGameObject()._activeInHierarchy : true);
}

bool GameObject::IsPersistent() const {
    return Root()._persistent;
}

const GameObject& GameObject::Root() const {
    const Transform* t = &_transform;
    while (t->Parent())
        t = t->Parent();
    return t->GetGameObject();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    return type.AddTo(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, uint8_t phases) {
    Component& c = *component;
    c._gameObject = this;
    // The AddComponent template passes no type, so it is looked up by the object's dynamic type.
    c._typeInfo = type ? type : TypeRegistry::Global().Find(std::type_index(typeid(c)));
    c._phases = phases;
    // Owned and listed before the world attaches it, so hooks run from there can already find it.
    _components.push_back(std::move(component));
    // Awake may destroy it (or its object) before the add returns.
    const Ref<Component> added(&c);
    _world.AttachComponent(*this, c);
    return added.Get();
}

}  // namespace engine
