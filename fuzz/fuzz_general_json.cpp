// The general JSON back end (nlohmann): any text parses or throws DataError, and whatever parses
// is written back as text that parses to the same value.
#include <cstddef>
#include <cstdint>

#include "engine/json/GeneralJson.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value value;
    try {
        value = engine::json::GeneralFromText(fuzz::Text(data, size));
    } catch (const engine::DataError&) {
        return 0;
    }
    std::string text;
    try {
        text = engine::json::GeneralToText(value);
    } catch (const engine::DataError&) {
        return 0;  // NaN or an infinity cannot be written: refused, as documented
    }
    if (engine::json::GeneralToText(engine::json::GeneralFromText(text)) != text) __builtin_trap();
    return 0;
}
