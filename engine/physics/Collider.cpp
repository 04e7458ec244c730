/*
 * Ties a collider component to its world's PhysicsWorld: enabling registers it, disabling
 * unregisters it, and setters push changes to the body. Without a registration the setters just
 * store their value, which the next Register reads.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // The world unregisters colliders on disable; this only guards against a body outliving
    // its component.
    if (_physics) _physics->Detach(*this);
}

void Collider::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::Error("Colliders need a PhysicsWorld system in their world; they take no part in physics.");
        }
        return;
    }
    physics->Register(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    // Reinserting ends the current trigger pairs with exit notices, so an unchanged value must not
    // get that far.
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (_physics) _physics->Reinsert(*this);
}

void Collider::SetMoving(bool moving) {
    if (_isMoving == moving) return;
    _isMoving = moving;
    if (_physics) _physics->Reinsert(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    // SyncTransforms compares only transform versions, so it would miss a new centre.
    RefreshBody();
}

int Collider::Layer() const {
    return GetGameObject().Layer();
}

void Collider::RefreshBody() {
    if (_physics) _physics->Refresh(*this);
}

}  // namespace engine
