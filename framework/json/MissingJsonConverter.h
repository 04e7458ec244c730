#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/core/IJsonConverter.h"

namespace framework {

/// Raised by the stand-in converter that the framework uses when the settings name no JSON
/// back end, so that callers get a clear, catchable error instead of a missing object.
class MissingJsonBackEndError : public std::runtime_error {
public:
    MissingJsonBackEndError() : std::runtime_error("No JSON back end configured") {}
};

class MissingJsonConverter final : public IJsonConverter {
public:
    static MissingJsonConverter& Shared();
    std::string SerializeValue(const engine::Value&) override { throw MissingJsonBackEndError(); }
    engine::Value DeserializeValue(std::string_view) override { throw MissingJsonBackEndError(); }
};

}  // namespace framework
