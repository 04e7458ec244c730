/*
 * Registers the first instance as the shared persistent one; a later duplicate is deactivated and
 * then destroyed.
 */
#include "framework/core/MonoHelpers.h"

#include "engine/core/World.h"
#include "framework/core/PersistentSingleton.h"

namespace framework {

engine::Ref<MonoHelpers> MonoHelpers::_instance;

void MonoHelpers::Awake() {
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::DeactivateAndDestroy)) return;
}

}  // namespace framework
