#include "app/StateFile.h"

#include <charconv>
#include <cmath>
#include <string>
#include <variant>

#include "app/JsonFile.h"
#include "engine/prefs/PreferenceStore.h"

namespace app {
namespace {

// The float's shortest decimal form, so that 0.1f reads 0.1 and not 0.10000000149011612.
double ShortestDouble(float value) {
    // to_chars writes no terminating null, so the string is built from the start and end pointers.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::stod(std::string(text, end));
}

engine::Value ValueOf(const engine::PreferenceValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return engine::Value(static_cast<int>(*i));
    // Non-finite floats must not take the decimal route, which would hand JSON a number it cannot
    // express.
    if (const auto* f = std::get_if<float>(&value))
        return std::isfinite(*f) ? engine::Value(ShortestDouble(*f)) : JsonNumber(*f);
    // Reached only when the value is neither int nor float; std::get throws if it is not a string
    // either.
    return engine::Value(ValidUtf8(std::get<std::string>(value)));
}

}  // namespace

engine::Value StateOf(const engine::PreferenceStore& store) {
    const std::vector<engine::PreferenceEntry> entries = store.Entries();
    // The keys come sorted and each once, so the members are appended without a search.
    engine::Value::Object members;
    members.reserve(entries.size());
    for (const engine::PreferenceEntry& entry : entries) {
        engine::Value item = engine::Value::MakeObject();
        item.Set("type", engine::PreferenceTypeName(entry.Type()));
        item.Set("value", ValueOf(entry.value));
        // The repaired "value" loses the bad bytes, so the exact ones are kept beside it: a lone
        // byte FF reads U+FFFD there and "ff" here.
        if (const auto* text = std::get_if<std::string>(&entry.value); text && !IsValidUtf8(*text))
            item.Set("valueBytes", HexBytes(*text));
        std::string name = entry.key;
        // Different bad keys can look alike once repaired: FF and FE both become U+FFFD. The hex
        // suffix, [ff] or [fe], keeps their member names apart, which matters because appending
        // does not look for duplicates.
        if (!IsValidUtf8(entry.key)) {
            item.Set("keyBytes", HexBytes(entry.key));
            name = ValidUtf8(entry.key) + " [" + HexBytes(entry.key) + "]";
        }
        members.emplace_back(std::move(name), std::move(item));
    }
    return engine::Value(std::move(members));
}

void WriteStateFile(const std::filesystem::path& path, const engine::PreferenceStore& store,
                    const engine::OutputRules& rules) {
    WriteJsonFile(path, StateOf(store), rules);
}

}  // namespace app
