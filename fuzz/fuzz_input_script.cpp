// The --input script parser: any text either parses or throws DataError.
#include <cstddef>
#include <cstdint>

#include "engine/core/InputScript.h"
#include "engine/core/Value.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const engine::InputScript script = engine::ParseInputScript(fuzz::Text(data, size), "input.txt");
        for (size_t i = 1; i < script.commands.size(); ++i)
            if (script.commands[i].frame < script.commands[i - 1].frame) __builtin_trap();
    } catch (const engine::DataError&) {
    }
    return 0;
}
