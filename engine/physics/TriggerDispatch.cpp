/*
 * Delivers one enter, stay or exit notice to the components on one collider's object, and tells
 * the caller whether both colliders outlived the hooks.
 */
#include "engine/physics/internal/TriggerDispatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/ScratchVector.h"
#include "engine/physics/Collider.h"

namespace engine {

bool TriggerDispatch::Send(TriggerNotice notice, Collider& self, Collider& other) {
    const Ref<Collider> selfRef(&self);
    const Ref<Collider> otherRef(&other);
    // Hooks may add or destroy components, so walk a snapshot and re-check each entry.
    ScratchVector<Ref<Component>> targets;
    for (const auto& component : self.GetGameObject().Components())
        targets->emplace_back(component.get());
    for (const Ref<Component>& target : *targets) {
        // An earlier hook may have destroyed either collider; stopping here keeps the remaining
        // hooks from receiving a dead `other`.
        if (!selfRef || !otherRef) return false;
        Component* component = target.Get();
        // Skips components that an earlier hook destroyed or marked for destruction.
        if (!component || component->_destroyRequested) continue;
        Guarded("a trigger hook", [&] {
            switch (notice) {
                case TriggerNotice::Enter:
                    component->OnTriggerEnter(other);
                    break;
                case TriggerNotice::Stay:
                    component->OnTriggerStay(other);
                    break;
                case TriggerNotice::Exit:
                    component->OnTriggerExit(other);
                    break;
            }
        });
    }
    // Checked once more because the last hook runs after the loop's final check.
    return selfRef && otherRef;
}

}  // namespace engine
