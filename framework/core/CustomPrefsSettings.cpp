/*
 * Builds descriptions of saved keys and adds the two volume keys to the configured list. The
 * factories share one helper for name, type and encryption, then record whether a default was
 * given and store it in the field for its type. Two mappings later turn the type into a store slot
 * and a property type name.
 */
#include "framework/core/CustomPrefsSettings.h"

namespace framework {
namespace {

CustomPrefsKey Described(std::string name, PrefsDataType type, bool encrypted) {
    CustomPrefsKey key;
    key.name = std::move(name);
    key.dataType = type;
    key.encrypted = encrypted;
    return key;
}

}  // namespace

CustomPrefsKey CustomPrefsKey::GetBool(std::string name, std::optional<bool> defaultValue, bool encrypted) {
    CustomPrefsKey key = Described(std::move(name), PrefsDataType::Bool, encrypted);
    // A new key starts with this flag true, so an absent default must clear it. The value field
    // then stays 0, and only the flag tells "no default" from a default of false.
    key.defaultValuePresent = defaultValue.has_value();
    if (defaultValue) key.defaultValueInt = *defaultValue ? 1 : 0;
    return key;
}

CustomPrefsKey CustomPrefsKey::GetInt(std::string name, std::optional<int> defaultValue, bool encrypted) {
    CustomPrefsKey key = Described(std::move(name), PrefsDataType::Int, encrypted);
    key.defaultValuePresent = defaultValue.has_value();
    if (defaultValue) key.defaultValueInt = *defaultValue;
    return key;
}

CustomPrefsKey CustomPrefsKey::GetFloat(std::string name, std::optional<float> defaultValue, bool encrypted) {
    CustomPrefsKey key = Described(std::move(name), PrefsDataType::Float, encrypted);
    key.defaultValuePresent = defaultValue.has_value();
    if (defaultValue) key.defaultValueFloat = *defaultValue;
    return key;
}

CustomPrefsKey CustomPrefsKey::GetString(std::string name, const std::optional<std::string>& defaultValue,
                                         bool encrypted) {
    CustomPrefsKey key = Described(std::move(name), PrefsDataType::String, encrypted);
    key.defaultValuePresent = defaultValue.has_value();
    if (defaultValue) key.defaultValueString = *defaultValue;
    return key;
}

CustomPrefsKey CustomPrefsKey::GetJson(std::string name, std::string type,
                                       const std::optional<std::string>& defaultValue, bool encrypted) {
    // Built as a string key so that the default text lands in defaultValueString. After the type
    // is overwritten, PrefsType still gives "String" while TypeAsString gives the JSON type's
    // name.
    CustomPrefsKey key = GetString(std::move(name), defaultValue, encrypted);
    key.dataType = PrefsDataType::Json;
    key.jsonType = std::move(type);
    return key;
}

std::string CustomPrefsKey::PrefsType() const {
    switch (dataType) {
        case PrefsDataType::Int:
        case PrefsDataType::Bool:
            return "Int";
        case PrefsDataType::Float:
            return "Float";
        case PrefsDataType::String:
        case PrefsDataType::Json:
            return "String";
    }
    // Reached only if dataType holds a number outside the enumerators.
    return "Int";
}

std::string CustomPrefsKey::TypeAsString() const {
    switch (dataType) {
        case PrefsDataType::Int:
            return "int";
        case PrefsDataType::Float:
            return "float";
        case PrefsDataType::String:
            return "string";
        case PrefsDataType::Bool:
            return "bool";
        case PrefsDataType::Json:
            return jsonType;
    }
    return "int";
}

std::vector<CustomPrefsKey> CustomPrefsSettings::GetKeys() const {
    std::vector<CustomPrefsKey> all;
    all.push_back(CustomPrefsKey::GetFloat("MasterVolume", 1.f, false));
    all.push_back(CustomPrefsKey::GetFloat("MusicVolume", 1.f, false));
    // Names are not compared, so a described key called "MusicVolume" would be listed twice.
    all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

}  // namespace framework
