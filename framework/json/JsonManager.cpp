/*
 * Awake takes the JSON client from the settings once; Converter() checks it on every call and
 * falls back to a converter that throws.
 */
#include "framework/json/JsonManager.h"

#include "engine/core/World.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/core/PersistentSingleton.h"
#include "framework/json/MissingJsonConverter.h"

namespace framework {

engine::Ref<JsonManager> JsonManager::_instance;

void JsonManager::Awake() {
    // When the claim fails, this component's client stays unset.
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::Destroy)) return;
    _jsonClient = OrvaneSettings::Instance(GetWorld())->optionalManagers.jsonClient;
}

IJsonConverter& JsonManager::Converter() const {
    if (JsonClient* client = _jsonClient.Get()) return *client;
    return MissingJsonConverter::Shared();
}

}  // namespace framework
