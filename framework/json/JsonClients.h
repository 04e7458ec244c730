#pragma once
// The JSON back ends that the settings can name.
#include <string>
#include <string_view>

#include "framework/core/JsonClient.h"

namespace framework {

/// Delegates to the general JSON serializer with its default settings (compact text).
class ExtendedJsonClient final : public JsonClient {
public:
    std::string SerializeValue(const engine::Value& value) override;
    engine::Value DeserializeValue(std::string_view json) override;
};

/// Delegates to the engine's simple JSON utility, without pretty printing. Like that utility it
/// writes and reads objects only: a bare number, string or list raises an error.
class EngineJsonClient final : public JsonClient {
public:
    std::string SerializeValue(const engine::Value& value) override;
    engine::Value DeserializeValue(std::string_view json) override;
};

}  // namespace framework
