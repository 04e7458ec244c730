#include "engine/json/GeneralJson.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {
namespace {

// As deep as the engine's own reader goes; the conversion to a Value recurses once per level.
constexpr size_t kMaxDepth = 512;

nlohmann::json ToNlohmann(const Value& value) {
    switch (value.GetType()) {
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Bool:
            return value.AsBool();
        case Value::Type::Number: {
            const double n = value.AsNumber();
            if (!std::isfinite(n)) throw DataError("JSON text: a number is not finite");
            if (value.IsInteger()) return static_cast<int64_t>(n);
            return n;
        }
        case Value::Type::String:
            return value.AsString();
        case Value::Type::Array: {
            nlohmann::json array = nlohmann::json::array();
            for (const Value& item : value.AsArray())
                array.push_back(ToNlohmann(item));
            return array;
        }
        case Value::Type::Object: {
            // ordered_json would keep order too, but the default type is what the back end's
            // default settings mean: keys sorted.
            nlohmann::json object = nlohmann::json::object();
            for (const auto& [key, item] : value.AsObject())
                object[key] = ToNlohmann(item);
            return object;
        }
    }
    return nullptr;
}

Value FromNlohmann(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null:
            return Value();
        case nlohmann::json::value_t::boolean:
            return Value(json.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Value(json.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return Value(static_cast<double>(json.get<uint64_t>()));
        case nlohmann::json::value_t::number_float:
            return Value(json.get<double>());
        case nlohmann::json::value_t::string:
            return Value(json.get<std::string>());
        case nlohmann::json::value_t::array: {
            Value array = Value::MakeArray();
            for (const auto& item : json)
                array.PushBack(FromNlohmann(item));
            return array;
        }
        case nlohmann::json::value_t::object: {
            Value object = Value::MakeObject();
            for (const auto& [key, item] : json.items())
                object.Set(key, FromNlohmann(item));
            return object;
        }
        default:
            throw DataError("JSON text: unsupported value");
    }
}

}  // namespace

std::string GeneralToText(const Value& value) {
    return ToNlohmann(value).dump();
}

Value GeneralFromText(std::string_view text) {
    // The parser takes a NUL byte for the end of the text; the whole text counts, and JSON text
    // holds no NUL byte anywhere.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw DataError("JSON text: at byte " + std::to_string(nul + 1) + ": a NUL byte in the text");
    // Both readers refuse what the other refuses: duplicate keys, and nesting deeper than the
    // conversion below may recurse.
    std::vector<std::set<std::string>> keys;
    const auto check = [&keys](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (depth > static_cast<int>(kMaxDepth))
            throw DataError("JSON text: nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        if (event == Event::object_start) keys.emplace_back();
        if (event == Event::object_end) keys.pop_back();
        if (event == Event::key && !keys.back().insert(parsed.get<std::string>()).second)
            throw DataError("JSON text: duplicate key \"" + parsed.get<std::string>() + "\"");
        return true;
    };
    try {
        return FromNlohmann(nlohmann::json::parse(text.begin(), text.end(), check));
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError("JSON text: at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw DataError(std::string("JSON text: ") + e.what());
    }
}

}  // namespace engine::json
