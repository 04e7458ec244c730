#pragma once
// Shortcuts on transforms (positions are world positions) and a recursive component search.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace framework::TransformExtensions {

/// The topmost ancestor; `t` itself when it has no parent.
engine::Transform& GetRoot(engine::Transform& t);
/// The direct children in child order.
std::vector<engine::Transform*> GetChildren(const engine::Transform& t);

void SetX(engine::Transform& t, float value);
void SetY(engine::Transform& t, float value);
void SetZ(engine::Transform& t, float value);
void MoveX(engine::Transform& t, float delta);
void MoveY(engine::Transform& t, float delta);
void MoveZ(engine::Transform& t, float delta);
/// Sets x and y, keeps z.
void SetXY(engine::Transform& t, glm::vec2 xy);
/// Adds to x and y, keeps z.
void MoveXY(engine::Transform& t, glm::vec2 xy);

/// Walks the children of `t` in child order; for each, its own subtree first, then its first
/// live component of type T. Descendants therefore come before their ancestors, and each object
/// gives at most one component.
template <class T>
void GetComponentsInChildrenRecursively(const engine::Transform& t, std::vector<T*>& list) {
    for (engine::Transform* child : t.Children()) {
        T* component = child->GetGameObject().template GetComponent<T>();
        GetComponentsInChildrenRecursively<T>(*child, list);
        if (component && component->IsAlive()) list.push_back(component);
    }
}

/// The object's own component first when `includingParent` (and it has one), then the walk above
/// from its transform.
template <class T>
std::vector<T*> GetComponentsInChildrenRecursively(const engine::GameObject& object,
                                                   bool includingParent = false) {
    std::vector<T*> list;
    if (includingParent)
        if (T* own = object.GetComponent<T>()) list.push_back(own);
    GetComponentsInChildrenRecursively<T>(object.GetTransform(), list);
    return list;
}

}  // namespace framework::TransformExtensions
