#pragma once
// The general JSON serializer, on nlohmann/json: any reflected value — records, lists, bare
// numbers, strings and bools — to and from JSON text. Kept apart from the simple utility so that
// the framework can switch back ends and see different text from the same calls.
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace engine::json {

/// Compact text with nlohmann's default formatting.
std::string GeneralToText(const Value& value);
/// Parses text with nlohmann; malformed text throws DataError with the byte offset.
Value GeneralFromText(std::string_view text);

template <class T>
std::string GeneralSerialize(const T& value) {
    WriteContext context;
    return GeneralToText(FieldCodec<T>::Write(value, context));
}

template <class T>
T GeneralDeserialize(std::string_view text) {
    const Value value = GeneralFromText(text);
    ReadContext context;
    context.file = "JSON text";
    T result{};
    FieldCodec<T>::Read(value, result, context);
    return result;
}

}  // namespace engine::json
