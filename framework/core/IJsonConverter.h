#pragma once
// One interface for turning objects into JSON text and back; a back end does the text work on
// JSON values, the templates here convert through the reflection's field codecs.
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace framework {

class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    template <class T>
    std::string Serialize(const T& obj) {
        engine::WriteContext context;
        return SerializeValue(engine::FieldCodec<T>::Write(obj, context));
    }

    /// A new T from the text; malformed text or a wrong shape raises the back end's error.
    template <class T>
    T Deserialize(std::string_view json) {
        const engine::Value value = DeserializeValue(json);
        engine::ReadContext context;
        context.file = "JSON text";
        T result{};
        engine::FieldCodec<T>::Read(value, result, context);
        return result;
    }

    virtual std::string SerializeValue(const engine::Value& value) = 0;
    virtual engine::Value DeserializeValue(std::string_view json) = 0;
};

}  // namespace framework
