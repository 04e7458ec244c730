/*
 * Keeps one JSON holder alive across scene loads, takes its back end from the settings once, and
 * falls back to the shared missing converter while none is set.
 */
#include "framework/core/JsonManager.h"

#include "engine/core/World.h"
#include "framework/core/OrvaneSettings.h"

namespace framework {

engine::Ref<JsonManager> JsonManager::_instance;

void JsonManager::Awake() {
    if (_instance) {
        GetWorld().Destroy(&GetGameObject());
        // Returning here leaves the duplicate's _jsonClient unassigned.
        return;
    }
    _instance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
    _jsonClient = OrvaneSettings::Instance(GetWorld())->optionalManagers.jsonClient;
}

IJsonConverter& JsonManager::Converter() const {
    if (JsonClient* client = _jsonClient.Get()) return *client;
    return MissingJsonConverter::Shared();
}

}  // namespace framework
