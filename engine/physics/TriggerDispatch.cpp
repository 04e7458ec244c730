#include "engine/physics/internal/TriggerDispatch.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
        if (!selfRef || !otherRef) return false;
        Component* component = target.Get();
        if (!component || component->_destroyRequested) continue;
        try {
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
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("unknown exception in a trigger hook");
        }
    }
    return selfRef && otherRef;
}

}  // namespace engine
