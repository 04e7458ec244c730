#include "engine/json/GeneralJson.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine::json {
namespace {

nlohmann::json ToNlohmann(const Value& value) {
    switch (value.GetType()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Bool: return value.AsBool();
        case Value::Type::Number: {
            const double n = value.AsNumber();
            if (!std::isfinite(n)) throw DataError("JSON text: a number is not finite");
            if (value.IsInteger()) return static_cast<int64_t>(n);
            return n;
        }
        case Value::Type::String: return value.AsString();
        case Value::Type::Array: {
            nlohmann::json array = nlohmann::json::array();
            for (const Value& item : value.AsArray()) array.push_back(ToNlohmann(item));
            return array;
        }
        case Value::Type::Object: {
            // ordered_json would keep order too, but the default type is what the back end's
            // default settings mean: keys sorted.
            nlohmann::json object = nlohmann::json::object();
            for (const auto& [key, item] : value.AsObject()) object[key] = ToNlohmann(item);
            return object;
        }
    }
    return nullptr;
}

Value FromNlohmann(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null: return Value();
        case nlohmann::json::value_t::boolean: return Value(json.get<bool>());
        case nlohmann::json::value_t::number_integer: return Value(json.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: return Value(static_cast<double>(json.get<uint64_t>()));
        case nlohmann::json::value_t::number_float: return Value(json.get<double>());
        case nlohmann::json::value_t::string: return Value(json.get<std::string>());
        case nlohmann::json::value_t::array: {
            Value array = Value::MakeArray();
            for (const auto& item : json) array.PushBack(FromNlohmann(item));
            return array;
        }
        case nlohmann::json::value_t::object: {
            Value object = Value::MakeObject();
            for (const auto& [key, item] : json.items()) object.Set(key, FromNlohmann(item));
            return object;
        }
        default: throw DataError("JSON text: unsupported value");
    }
}

}  // namespace

std::string GeneralToText(const Value& value) { return ToNlohmann(value).dump(); }

Value GeneralFromText(std::string_view text) {
    try {
        return FromNlohmann(nlohmann::json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError("JSON text: at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw DataError(std::string("JSON text: ") + e.what());
    }
}

}  // namespace engine::json
