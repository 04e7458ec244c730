#pragma once
#include "engine/core/Component.h"
#include "framework/core/IJsonConverter.h"

namespace framework {

/// A JSON back end: a component on a template object that the settings point to, used in place
/// and never cloned.
class JsonClient : public engine::Component, public IJsonConverter {};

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
