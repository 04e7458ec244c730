// The framework settings load: the input replaces OrvaneSettings.json and is read the way the
// boot reads it; it loads or throws DataError.
#include <cstddef>
#include <cstdint>

#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "framework/core/OrvaneSettings.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("resources/" + framework::OrvaneSettings::ResourcesPath() + ".json", data, size);
    engine::World world({.assetRoot = fuzz::AssetRoot()});
    framework::OrvaneSettings::SetInstance(nullptr);
    try {
        framework::OrvaneSettings::Instance(world);
    } catch (const engine::DataError&) {
    }
    framework::OrvaneSettings::SetInstance(nullptr);
    return 0;
}
