/*
 * Passes a clone's return and removal on to its owning pool, and relays that pool's notices as
 * events.
 */
#include "framework/pools/PoolableElement.h"

namespace framework {

bool PoolableElement::Return() {
    return Pool->Return(&GetGameObject());
}

bool PoolableElement::Remove() {
    return Pool->Remove(&GetGameObject());
}

void PoolableElement::_OnActivated() {
    OnActivatedEvent.Invoke();
}

void PoolableElement::_OnDeactivated() {
    OnDeactivatedEvent.Invoke();
}

}  // namespace framework
