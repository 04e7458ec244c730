/*
 * Registers one component and one asset type; the names are separate strings, so renaming a class
 * does not change them.
 */
#include "framework/data/FrameworkDataTypes.h"

#include "engine/core/Reflection.h"
#include "framework/data/DataManager.h"
#include "framework/data/EncryptedPrefsSettings.h"

namespace framework {

void RegisterFrameworkDataTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<DataManager>("DataManager");
    registry.RegisterAsset<EncryptedPrefsSettings>("EncryptedPrefsSettings");
}

}  // namespace framework
