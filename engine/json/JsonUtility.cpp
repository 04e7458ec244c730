#include "engine/json/JsonUtility.h"

namespace engine::json {

// Value's own reader and writer are the RapidJSON ones; this keeps one JSON text mechanism.
std::string ToText(const Value& value, bool pretty) {
    return value.Dump(pretty);
}

Value FromText(std::string_view text) {
    return Value::Parse(text, "JSON text");
}

}  // namespace engine::json
