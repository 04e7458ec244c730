#pragma once
// Descriptions of saved keys: which store each key belongs to and its type. They are part of the
// settings record; the data manager reads them to route keys.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"

namespace framework {

enum class PrefsDataType { Int = 0, Float = 1, String = 2, Bool = 3, Json = 4 };

struct CustomPrefsKey {
    bool open = false;  // edit-time display state only
    std::string name = "KeyName";
    PrefsDataType dataType = PrefsDataType::Int;
    std::string jsonType;
    bool encrypted = false;
    bool defaultValuePresent = true;
    int defaultValueInt = 0;
    float defaultValueFloat = 0.f;
    std::string defaultValueString;

    static CustomPrefsKey GetBool(std::string name, std::optional<bool> defaultValue, bool encrypted);
    static CustomPrefsKey GetInt(std::string name, std::optional<int> defaultValue, bool encrypted);
    static CustomPrefsKey GetFloat(std::string name, std::optional<float> defaultValue, bool encrypted);
    static CustomPrefsKey GetString(std::string name, const std::optional<std::string>& defaultValue,
                                    bool encrypted);
    static CustomPrefsKey GetJson(std::string name, std::string type,
                                  const std::optional<std::string>& defaultValue, bool encrypted);

    bool IsJson() const { return dataType == PrefsDataType::Json; }
    /// The store slot used: "Int", "Float" or "String".
    std::string PrefsType() const;
    /// The property type: "int", "float", "string", "bool", or the JSON type's name.
    std::string TypeAsString() const;

    static void Reflect(auto& type) {
        type.Field("open", &CustomPrefsKey::open)
            .Field("name", &CustomPrefsKey::name)
            .Field("dataType", &CustomPrefsKey::dataType)
            .Field("jsonType", &CustomPrefsKey::jsonType)
            .Field("encrypted", &CustomPrefsKey::encrypted)
            .Field("defaultValuePresent", &CustomPrefsKey::defaultValuePresent)
            .Field("defaultValueInt", &CustomPrefsKey::defaultValueInt)
            .Field("defaultValueFloat", &CustomPrefsKey::defaultValueFloat)
            .Field("defaultValueString", &CustomPrefsKey::defaultValueString);
    }
};

struct CustomPrefsSettings {
    std::vector<CustomPrefsKey> keys;

    /// The two volume keys first, then every described key in order.
    std::vector<CustomPrefsKey> GetKeys() const;

    static void Reflect(auto& type) { type.Field("keys", &CustomPrefsSettings::keys); }
};

}  // namespace framework

ENGINE_ENUM_NAMES(framework::PrefsDataType, "Int", "Float", "String", "Bool", "Json");
