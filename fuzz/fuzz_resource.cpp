// The resource loader: the input is a data asset file of any registered type; it loads or
// throws DataError.
#include <cstddef>
#include <cstdint>
#include <typeindex>

#include "engine/core/Asset.h"
#include "engine/core/Resources.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("resources/Fuzz.json", data, size);
    engine::World world({.assetRoot = fuzz::AssetRoot()});
    try {
        world.GetResources().LoadAsset("Fuzz", std::type_index(typeid(engine::Asset)));
    } catch (const engine::DataError&) {
    }
    return 0;
}
