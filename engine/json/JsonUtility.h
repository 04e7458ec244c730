#pragma once
// The engine's simple JSON utility: a reflected record (or data asset) to and from JSON text,
// over the reflection mechanism's field list, on RapidJSON.
//
// What it represents: every reflected field (numbers, bools, strings, enumerations by member
// name, vectors, colours, nested records, lists, asset references by resource name). What it
// does not: a bare number, string or list at the top level (the text of a record is always an
// object), object references (written as null), maps.
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace engine::json {

/// Compact (or indented) text of a JSON value.
std::string ToText(const Value& value, bool pretty = false);
/// Parses text; malformed text throws DataError with line and column.
Value FromText(std::string_view text);

template <class T>
std::string ToJson(const T& record, bool pretty = false) {
    static_assert(Reflected<T>, "the simple JSON utility writes reflected records only");
    WriteContext context;
    return ToText(FieldCodec<T>::Write(record, context), pretty);
}

/// A new T from text; a missing field keeps its construction default, an unknown one fails.
template <class T>
T FromJson(std::string_view text) {
    static_assert(Reflected<T>, "the simple JSON utility reads reflected records only");
    const Value value = FromText(text);
    if (!value.IsObject()) throw DataError("JSON text: expected an object at the top level");
    ReadContext context;
    context.file = "JSON text";
    T record{};
    FieldCodec<T>::Read(value, record, context);
    return record;
}

}  // namespace engine::json
