// The scene loader: the input is a scene file, built into a fresh world; it builds or throws
// DataError and leaves nothing behind.
#include <cstddef>
#include <cstdint>

#include "engine/core/SceneLoad.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("scenes/Fuzz.json", data, size);
    engine::World world({.assetRoot = fuzz::AssetRoot()});
    try {
        engine::BuildScene(world, "Fuzz");
    } catch (const engine::DataError&) {
    }
    return 0;
}
