// The prefab loader: the input is a prefab file, loaded as a template into a fresh world;
// it loads or throws DataError.
#include <cstddef>
#include <cstdint>

#include "engine/core/Resources.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("prefabs/Fuzz.json", data, size);
    engine::World world({.assetRoot = fuzz::AssetRoot()});
    try {
        world.GetResources().LoadPrefab("Fuzz");
    } catch (const engine::DataError&) {
    }
    return 0;
}
