/*
 * Keeps one settings record for the whole process, tagged with the id of the world that loaded it,
 * so that asking from another world loads it again.
 */
#include "framework/core/OrvaneSettings.h"

namespace framework {

std::shared_ptr<OrvaneSettings> OrvaneSettings::_instance;
uint64_t OrvaneSettings::_instanceWorld = 0;

std::shared_ptr<OrvaneSettings> OrvaneSettings::Instance(engine::World& world) {
    // A record loaded by another world refers to that world's templates: load it anew.
    if (_instance && (_instanceWorld == 0 || _instanceWorld == world.Id())) return _instance;
    _instance = LoadOrCreateDataAsset<OrvaneSettings>(world, SettingsAssetPath(), ResourcesPath());
    _instanceWorld = world.Id();
    return _instance;
}

bool OrvaneSettings::Missing(engine::World& world) {
    // A record that Instance() loaded or default-made does not count as set; the resource check
    // still decides.
    const bool set = _instance && _instanceWorld == 0;
    return !set && !world.GetResources().Exists(ResourcesPath());
}

void OrvaneSettings::SetInstance(std::shared_ptr<OrvaneSettings> settings) {
    _instance = std::move(settings);
    // Tag 0 matches every world, so an assigned record is not reloaded.
    _instanceWorld = 0;
}

}  // namespace framework
