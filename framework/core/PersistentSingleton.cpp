/*
 * Carries out the removal of a duplicate manager's whole object, not just its component, in the
 * way the claiming manager chose.
 */
#include "framework/core/PersistentSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace framework {

void RemoveDuplicate(engine::Component& duplicate, DuplicateRemoval removal) {
    engine::World& world = duplicate.GetWorld();
    engine::GameObject& object = duplicate.GetGameObject();
    switch (removal) {
        case DuplicateRemoval::DeactivateAndDestroy:
            // Must come before Destroy, which within a frame leaves the object in place until the
            // frame ends.
            object.SetActive(false);
            world.Destroy(&object);
            return;
        case DuplicateRemoval::Destroy:
            world.Destroy(&object);
            return;
        case DuplicateRemoval::DestroyAtOnce:
            world.DestroyImmediate(&object);
            return;
    }
}

}  // namespace framework
