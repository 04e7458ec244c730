#include "app/StateFile.h"

#include <charconv>
#include <string>
#include <variant>

#include "app/JsonFile.h"
#include "engine/prefs/PreferenceStore.h"

namespace app {
namespace {

// The float's shortest decimal form, so that 0.1f reads 0.1 and not 0.10000000149011612.
double ShortestDouble(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::stod(std::string(text, end));
}

engine::Value ValueOf(const engine::PreferenceValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return engine::Value(static_cast<int>(*i));
    if (const auto* f = std::get_if<float>(&value)) return engine::Value(ShortestDouble(*f));
    return engine::Value(std::get<std::string>(value));
}

}  // namespace

engine::Value StateOf(const engine::PreferenceStore& store) {
    engine::Value state = engine::Value::MakeObject();
    for (const engine::PreferenceEntry& entry : store.Entries()) {
        engine::Value item = engine::Value::MakeObject();
        item.Set("type", engine::PreferenceTypeName(entry.Type()));
        item.Set("value", ValueOf(entry.value));
        state.Set(entry.key, std::move(item));
    }
    return state;
}

void WriteStateFile(const std::filesystem::path& path, const engine::PreferenceStore& store) {
    WriteJsonFile(path, StateOf(store));
}

}  // namespace app
