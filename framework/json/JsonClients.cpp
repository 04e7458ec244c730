/*
 * Two JSON clients over different engine serializers: one passes values straight through, the
 * other refuses whatever is not an object.
 */
#include "framework/json/JsonClients.h"

#include "engine/json/GeneralJson.h"
#include "engine/json/JsonUtility.h"

namespace framework {

std::string ExtendedJsonClient::SerializeValue(const engine::Value& value) {
    return engine::json::GeneralToText(value);
}

engine::Value ExtendedJsonClient::DeserializeValue(std::string_view json) {
    return engine::json::GeneralFromText(json);
}

std::string EngineJsonClient::SerializeValue(const engine::Value& value) {
    // Checked before writing, so a bare 5 throws DataError and yields no text.
    if (!value.IsObject()) throw engine::DataError("The engine JSON utility serializes objects only");
    return engine::json::ToText(value);
}

engine::Value EngineJsonClient::DeserializeValue(std::string_view json) {
    engine::Value value = engine::json::FromText(json);
    // The kind is known only after parsing: "[1,2]" is read first, then refused here.
    if (!value.IsObject()) throw engine::DataError("The engine JSON utility deserializes objects only");
    return value;
}

}  // namespace framework
